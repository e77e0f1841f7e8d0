#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "db/Texts.h"

class QListWidget;
class QPushButton;

namespace plan {

// The new-element dialog (caption "TNS_ADD_ELEMENT"): the fourteen kinds with
// their small icons in a list, btnOk and btnClose on a bar under it. The first
// row is selected when the dialog is made; the captions are looked up again
// each time it is shown. Enter anywhere in the dialog cancels it.
class KindOfElemForm : public QDialog {
    Q_OBJECT
public:
    KindOfElemForm(const db::Texts& texts, std::function<QImage(int)> icons,
                   QWidget* parent = nullptr);

    // Shows the dialog modally, centred on the screen: the chosen row, none
    // when cancelled.
    std::optional<int> choose();
    // The captions of the rows as they stand.
    QStringList captions() const;

    QListWidget* ListView1;
    QPushButton* btnOk;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();

    const db::Texts& texts_;
};

}  // namespace plan

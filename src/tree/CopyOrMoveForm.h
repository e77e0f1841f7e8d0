#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class Texts;
}

namespace tree {

// Asks whether marked records are copied or moved to the current object. Made once
// and reused, so the choice made last stays chosen for the next use.
class TCopyOrMoveForm : public QDialog {
    Q_OBJECT
public:
    explicit TCopyOrMoveForm(const db::Texts& texts, QWidget* parent = nullptr);

    // 0 copy (chosen at first), 1 move.
    int itemIndex() const;
    void setItemIndex(int index);
    bool moveChosen() const { return itemIndex() == 1; }

    // Sets the texts again (after the language file was read anew).
    void setTexts();

    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* rbCopy = nullptr;
    QRadioButton* rbMove = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter that no button took presses btnClose.
    void keyPressEvent(QKeyEvent* event) override;

private:
    const db::Texts& texts_;
    QButtonGroup* group_ = nullptr;
};

}  // namespace tree

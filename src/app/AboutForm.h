#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace app {

// The about box: a picture with the version, the maker and the user, and OK.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // Sets the texts: caption, "version" word + version, maker, "user" word + user name.
    void setTexts(const QString& caption, const QString& versionText, const QString& corp,
                  const QString& userText);

    QLabel* Version = nullptr;
    QLabel* Corp = nullptr;
    QLabel* RegBy = nullptr;
    QWidget* ScrollBox1 = nullptr;
    QLabel* Picture = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace app

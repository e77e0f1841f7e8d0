#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace security {

// The login dialog: name and password, OK and Close. Enter anywhere acts as OK.
class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    // `text` looks up an interface text by its key.
    explicit TPasswordDlg(std::function<QString(const QString&)> text, QWidget* parent = nullptr);

    // Sets the captions from the language file.
    void setTexts();

    QLineEdit* editName() const { return editName_; }
    QLineEdit* editPassword() const { return editPassword_; }
    QPushButton* btnOk() const { return btnOk_; }
    QPushButton* btnClose() const { return btnClose_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::function<QString(const QString&)> text_;
    QLabel* labName_;
    QLabel* labPassword_;
    QLineEdit* editName_;
    QLineEdit* editPassword_;
    QPushButton* btnOk_;
    QPushButton* btnClose_;
};

}  // namespace security

#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace browse {

// The date dialog of the custom date filter: two date boxes ("d.m.yyyy"); OK gives
// the filter of the dates entered, Cancel the empty filter.
class TInputDateForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputDateForm(QWidget* parent = nullptr);
    void setTexts(const std::function<QString(const QString&)>& text);

    QLineEdit* editFromDate = nullptr;
    QLineEdit* editToDate = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // The filter expression of the last close (empty after Cancel).
    const QString& result() const { return result_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLabel* labFrom_ = nullptr;
    QLabel* labTo_ = nullptr;
    QString result_;
};

}  // namespace browse

#pragma once

#include <QString>
#include <QWidget>
#include <map>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace db {
class Texts;
}

namespace output::ui {

// The desk calculator of the button column, 118 × 145 pixels: the four operations,
// a memory (MC, MR, MS, M+, M-), results to two decimals, a tape of the operations
// 46 pixels high above the display. Buttons and keys (digits, "." or ",", + - * /,
// Enter or "=", Backspace, Delete for the entry, Escape for all) work alike. When the
// focus leaves it, the display goes to the clipboard.
class TDeskCalculator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 118;
    static constexpr int kHeight = 145;
    static constexpr int kTapeHeight = 46;
    static constexpr int kDecimals = 2;

    explicit TDeskCalculator(QWidget* parent = nullptr);

    // The memory buttons' hints ("TNS_MC" ... "TNS_M-"), and the five of them, one per
    // line, over the whole calculator.
    void setTexts(const db::Texts& texts);

    // Presses a button by its caption: "0" ... "9", ".", "+", "-", "*", "/", "=",
    // "+/-", "<-", "CE", "C", "MC", "MR", "MS", "M+", "M-".
    void press(const QString& key);

    QString displayText() const;
    QString tapeText() const;
    double memory() const { return memory_; }
    QToolButton* button(const QString& key) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void digit(QChar c);
    void operation(QChar op);
    void equals();
    void showValue(double v);
    double entry() const;
    void tape(const QString& line);
    void updateMemoryButtons();

    QPlainTextEdit* tape_ = nullptr;
    QLabel* display_ = nullptr;
    std::map<QString, QToolButton*> buttons_;
    QString text_ = QStringLiteral("0");  // what the display shows
    double accumulator_ = 0;
    QChar pending_;        // the operation waiting for its right operand
    bool typing_ = false;  // the display is an entry being typed
    bool error_ = false;   // a division by zero; cleared by C or CE
    double memory_ = 0;
};

}  // namespace output::ui

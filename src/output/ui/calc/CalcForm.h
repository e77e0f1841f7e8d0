#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace app {
class Texts;
class Messages;
}  // namespace app

namespace output::calc {
class Evaluator;
}

namespace output::ui {

// The calculator window of a plan element's calculation text: a memo of expressions,
// "Calculate" (btnOk) evaluates the whole text and appends the result line and stays,
// "OK" (btnClose) closes with OK; any other close is Cancel. Errors of the evaluation
// are shown one box each ("ошибка: " + text). The program makes one at start; its
// names table serves the whole run.
class TCalcForm : public QDialog {
    Q_OBJECT
public:
    TCalcForm(const app::Texts& texts, const app::Messages& messages, QWidget* parent = nullptr);
    ~TCalcForm() override;

    // Shows the calculator modally with the text. On OK the text is replaced by the
    // memo's (line breaks CR LF) and true is returned; otherwise the text stays and
    // the answer is false. Uses the window made at start, or a window of its own when
    // there is none.
    static bool editText(QWidget* parent, QString& text);

    // The window made at start (the first one living), or nullptr.
    static TCalcForm* instance();
    // The evaluator and its names table, one for the run.
    static calc::Evaluator& evaluator();

    // The memo's text; line breaks are CR LF both ways (a lone CR or LF is taken too).
    void setText(const QString& text);
    QString text() const;

    // Evaluates the memo's text and puts it back with its result line.
    void btnOkClick();

    QWidget* PanelCalc = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QWidget* PanelButton = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const app::Texts& texts_;
    const app::Messages& messages_;
};

}  // namespace output::ui

/*
 * Builds the calculator dialog with fixed pixel geometry, converts its memo's text between CR LF
 * and Qt's LF line breaks, and runs the shared evaluator over it when Calculate is pressed. The
 * first form constructed is recorded as the instance. editText shows that form modally or, when
 * none is alive, builds a temporary form on fallback Russian texts that is destroyed on return.
 * The evaluator's error sink is set only for the length of one evaluation, so the evaluator, which
 * lives for the whole run, never keeps a callback into a form.
 */
#include "output/ui/calc/CalcForm.h"

#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <memory>

#include "app/Messages.h"
#include "app/Texts.h"
#include "output/calc/Evaluator.h"

namespace output::ui {

namespace {

constexpr int kMemoWidth = 345;
constexpr int kMemoHeight = 169;
constexpr int kButtonPanelHeight = 41;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 20;
constexpr int kRightMargin = 8;

// Set by the first constructor that finds it null and cleared only by that form's destructor, so
// later forms never replace it.
TCalcForm* g_instance = nullptr;

// Texts for a window made without the program's: the Russian texts of the window's
// own keys.
class OwnTexts : public app::TextSource {
public:
    QString languageName() const override { return QStringLiteral("Russian"); }
    // Looks the key up in the fixed table; any key outside it answers nullopt.
    std::optional<QString> value(const QString& key) const override {
        static const QHash<QString, QString> texts = {
            {QStringLiteral("TNS_EXTCALC"), QStringLiteral("Рассчитать по параметрам")},
            {QStringLiteral("TNS_CALCULATE"), QStringLiteral("Вычислить")},
            {QStringLiteral("TNS_BUTTON_OK"), QStringLiteral("ОК")},
            {QStringLiteral("TNS_ERROR"), QStringLiteral("Ошибка")},
            {QStringLiteral("TNS_CALC_NOT_A_NUMBER"), QStringLiteral("«%s» не является числом")},
        };
        const auto it = texts.constFind(key);
        return it == texts.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    // The table is read-only: every write is refused.
    bool write(const QString&, const QString&) override { return false; }
};

// Built on first call and kept for the run; fallbackMessages holds a reference to it, so both are
// function statics with the same lifetime.
const app::Texts& fallbackTexts() {
    static const app::Texts texts(std::make_unique<OwnTexts>());
    return texts;
}

const app::Messages& fallbackMessages() {
    static const app::Messages messages(fallbackTexts());
    return messages;
}

}  // namespace

TCalcForm::TCalcForm(const app::Texts& texts, const app::Messages& messages, QWidget* parent)
    : QDialog(parent), texts_(texts), messages_(messages) {
    setObjectName(QStringLiteral("CalcForm"));
    setWindowTitle(texts_.text(QStringLiteral("TNS_EXTCALC")));

    PanelCalc = new QWidget(this);
    PanelCalc->setObjectName(QStringLiteral("PanelCalc"));
    PanelCalc->setGeometry(0, 0, kMemoWidth, kMemoHeight);
    Memo = new QPlainTextEdit(PanelCalc);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setGeometry(0, 0, kMemoWidth, kMemoHeight);
    Memo->setStyleSheet(QStringLiteral("QPlainTextEdit#Memo { background: white; color: black; }"));

    PanelButton = new QWidget(this);
    PanelButton->setObjectName(QStringLiteral("PanelButton"));
    PanelButton->setGeometry(0, kMemoHeight, kMemoWidth, kButtonPanelHeight);
    // Centres the buttons vertically: (41 − 22) / 2 = 9 pixels from the panel's top.
    const int top = (kButtonPanelHeight - kButtonHeight) / 2;
    btnClose = new QPushButton(texts_.text(QStringLiteral("TNS_BUTTON_OK")), PanelButton);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Right-aligned: x = 345 − 8 − 88 = 249; btnOk then sits at 249 − 20 − 88 = 141.
    btnClose->setGeometry(kMemoWidth - kRightMargin - kButtonWidth, top, kButtonWidth,
                          kButtonHeight);
    btnOk = new QPushButton(texts_.text(QStringLiteral("TNS_CALCULATE")), PanelButton);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(btnClose->x() - kButtonGap - kButtonWidth, top, kButtonWidth, kButtonHeight);
    // Enter belongs to the memo: no button is the default.
    for (QPushButton* b : {btnOk, btnClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        // The captions fit the fixed size whatever padding the skin gives buttons.
        b->setStyleSheet(QStringLiteral("QPushButton { padding-left: 2px; padding-right: 2px; }"));
    }
    connect(btnOk, &QPushButton::clicked, this, &TCalcForm::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // 345 × 210 pixels: the memo above the 41-pixel button panel.
    setFixedSize(kMemoWidth, kMemoHeight + kButtonPanelHeight);
    if (!g_instance) {
        g_instance = this;
    }
}

TCalcForm::~TCalcForm() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

TCalcForm* TCalcForm::instance() {
    return g_instance;
}

calc::Evaluator& TCalcForm::evaluator() {
    static calc::Evaluator e;
    return e;
}

void TCalcForm::setText(const QString& text) {
    QString t = text;
    // CR LF must become LF before lone CRs do; in the other order each CR LF would turn into two
    // line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    Memo->setPlainText(t);
}

QString TCalcForm::text() const {
    QString t = Memo->toPlainText();
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void TCalcForm::btnOkClick() {
    calc::Evaluator& e = evaluator();
    // Each evaluation error becomes its own message box, but only while this evaluation runs.
    e.setErrorSink(
        [this](const QString& error) { messages_.plain(QStringLiteral("ошибка: ") + error); });
    QString t = text();
    try {
        e.EvaluateText(t);
    } catch (const calc::NumberRejected& rejected) {
        // Cleared on both paths because the evaluator is static and would otherwise keep a lambda
        // holding this form after the form is gone.
        e.setErrorSink({});
        // A rejected number stops the whole evaluation: the memo keeps its text unchanged, and one
        // error box names the rejected run.
        messages_.error(texts_.format(QStringLiteral("TNS_CALC_NOT_A_NUMBER"), {rejected.run()}));
        return;
    }
    e.setErrorSink({});
    // t, as EvaluateText left it, replaces the memo's text, and the cursor goes to the end.
    setText(t);
    Memo->moveCursor(QTextCursor::End);
}

void TCalcForm::showEvent(QShowEvent* event) {
    // The window takes the main window's font each time it is shown, and is centred
    // on the screen.
    if (QWidget* p = parentWidget()) {
        setFont(p->window()->font());
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Moves the window so that its centre meets the centre of the primary screen's available
        // area.
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

bool TCalcForm::editText(QWidget* parent, QString& text) {
    TCalcForm* form = instance();
    std::unique_ptr<TCalcForm> own;
    if (!form) {
        // This form finds g_instance null, so it registers itself; its destructor clears
        // g_instance again when own goes out of scope.
        own = std::make_unique<TCalcForm>(fallbackTexts(), fallbackMessages(), parent);
        form = own.get();
    }
    form->setText(text);
    form->Memo->setFocus();
    // Only accept, from btnClose, counts. Calculate leaves the dialog open, and any other close is
    // a rejection that leaves text as it was.
    if (form->exec() != QDialog::Accepted) {
        return false;
    }
    text = form->text();
    return true;
}

}  // namespace output::ui

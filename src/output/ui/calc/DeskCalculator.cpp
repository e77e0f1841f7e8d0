/*
 * Implements a five-by-five button calculator. Its state is a display string, an accumulator, one
 * pending operation, a memory, and typing and error flags. Every button click and every mapped key
 * goes through press, which dispatches to digit, operation, equals or the memory and edit
 * branches, then refreshes the display label and the MC/MR buttons. Binary operations chain: a
 * second operation first evaluates the pending one, and each operand and result is written as a
 * line to the tape above the display. Numbers are shown with two decimals and parsed back from the
 * display in the C locale.
 */
#include "output/ui/calc/DeskCalculator.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QToolButton>
#include <cmath>
#include <utility>

#include "db/Texts.h"
#include "output/ui/RusClipboard.h"

namespace output::ui {

namespace {

constexpr int kMargin = 2;
constexpr int kDisplayHeight = 17;
constexpr int kColumns = 5;
constexpr int kButtonWidth = 22;
constexpr int kButtonHeight = 14;
constexpr int kGap = 1;
// Counts every digit of the entry, the leading zero and the decimals included; a digit key past
// this limit is ignored.
constexpr int kMaxDigits = 15;

// The Windows colour scheme of the calculator.
enum class Kind { Number, Operator, Memory, Edit, Function };

QString colourOf(Kind k) {
    switch (k) {
        case Kind::Number:
            return QStringLiteral("#0000ff");  // blue
        case Kind::Operator:
        case Kind::Memory:
            return QStringLiteral("#ff0000");  // red
        case Kind::Edit:
            return QStringLiteral("#800000");  // maroon
        case Kind::Function:
            return QStringLiteral("#000080");  // navy
    }
    return {};
}

struct Key {
    const char* name;
    const char* caption;
    Kind kind;
};

// Five rows of five: memory; digits with the operations and the edit keys.
const Key kKeys[] = {
    {"MC", "MC", Kind::Memory},   {"MR", "MR", Kind::Memory}, {"MS", "MS", Kind::Memory},
    {"M+", "M+", Kind::Memory},   {"M-", "M-", Kind::Memory}, {"7", "7", Kind::Number},
    {"8", "8", Kind::Number},     {"9", "9", Kind::Number},   {"/", "/", Kind::Operator},
    {"<-", "←", Kind::Edit},      {"4", "4", Kind::Number},   {"5", "5", Kind::Number},
    {"6", "6", Kind::Number},     {"*", "*", Kind::Operator}, {"CE", "CE", Kind::Edit},
    {"1", "1", Kind::Number},     {"2", "2", Kind::Number},   {"3", "3", Kind::Number},
    {"-", "-", Kind::Operator},   {"C", "C", Kind::Edit},     {"0", "0", Kind::Number},
    {"+/-", "±", Kind::Function}, {".", ".", Kind::Number},   {"+", "+", Kind::Operator},
    {"=", "=", Kind::Operator},
};

// Formats with two decimals. A negative value that rounds to zero, such as −0.001, would print as
// "-0.00", so it loses its sign.
QString fixed(double v) {
    QString t = QString::number(v, 'f', TDeskCalculator::kDecimals);
    if (t.startsWith(u'-') && t.mid(1).toDouble() == 0) {
        t.remove(0, 1);  // no "-0.00"
    }
    return t;
}

}  // namespace

TDeskCalculator::TDeskCalculator(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground, true);

    // 114 pixels wide; five 22-pixel keys with four 1-pixel gaps fill it exactly.
    const int inner = kWidth - 2 * kMargin;
    tape_ = new QPlainTextEdit(this);
    tape_->setObjectName(QStringLiteral("Tape"));
    tape_->setReadOnly(true);
    tape_->setFocusPolicy(Qt::NoFocus);
    tape_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tape_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tape_->setLineWrapMode(QPlainTextEdit::NoWrap);
    tape_->setGeometry(kMargin, kMargin, inner, kTapeHeight);
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(9);
    tape_->setFont(small);
    tape_->document()->setDocumentMargin(1);
    tape_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: black; }"));

    display_ = new QLabel(text_, this);
    display_->setObjectName(QStringLiteral("Display"));
    display_->setGeometry(kMargin, kMargin + kTapeHeight + 2, inner, kDisplayHeight);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    arial.setBold(true);
    display_->setFont(arial);
    display_->setStyleSheet(QStringLiteral(
        "QLabel { background: white; color: black; border: 1px solid gray; padding-right: 2px; }"));

    // QRect::bottom is top + height − 1. The display spans rows 50 to 66, so the keys start at 68
    // and the fifth row ends at 142 of the 145 pixels.
    const int top = display_->geometry().bottom() + 2;
    QFont keyFont(QStringLiteral("Arial"));
    keyFont.setPixelSize(9);
    keyFont.setBold(true);
    int i = 0;
    for (const Key& k : kKeys) {
        auto* b = new QToolButton(this);
        const QString name = QString::fromLatin1(k.name);
        b->setObjectName(QStringLiteral("key") + name);
        b->setText(QString::fromUtf8(k.caption));
        b->setFont(keyFont);
        b->setFocusPolicy(Qt::NoFocus);
        // Key i goes to column i % 5 and row i / 5 in kKeys' order; "8" (i = 6) sits at x = 2 + 23
        // = 25, y = 68 + 15 = 83.
        b->setGeometry(kMargin + (i % kColumns) * (kButtonWidth + kGap),
                       top + (i / kColumns) * (kButtonHeight + kGap), kButtonWidth, kButtonHeight);
        b->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; background: #f4f4f4; padding: 0px;"
                           " margin: 0px; border: 1px solid #b0b0b0; border-radius: 2px; }"
                           "QToolButton:pressed { background: #d8d8d8; }"
                           "QToolButton:disabled { color: #808080; }")
                .arg(colourOf(k.kind)));
        // Keys never take focus, so a click hands the focus to the calculator itself. Typed keys
        // then reach keyPressEvent, and leaving later triggers the clipboard copy.
        connect(b, &QToolButton::clicked, this, [this, name] {
            setFocus(Qt::MouseFocusReason);
            press(name);
        });
        buttons_[name] = b;
        ++i;
    }
    // Memory starts at zero, so MC and MR start disabled.
    updateMemoryButtons();
}

void TDeskCalculator::setTexts(const db::Texts& texts) {
    const std::pair<const char*, const char*> hints[] = {
        {"MC", "TNS_MC"}, {"MR", "TNS_MR"}, {"MS", "TNS_MS"}, {"M+", "TNS_M+"}, {"M-", "TNS_M-"}};
    QStringList lines;
    for (const auto& [name, key] : hints) {
        const QString hint = texts.text(QString::fromLatin1(key));
        // at() requires each of the five names to be in buttons_; all five are created from kKeys.
        buttons_.at(QString::fromLatin1(name))->setToolTip(hint);
        lines << hint;
    }
    setToolTip(lines.join(u'\n'));
}

QToolButton* TDeskCalculator::button(const QString& key) const {
    const auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second;
}

QString TDeskCalculator::displayText() const {
    return text_;
}

QString TDeskCalculator::tapeText() const {
    return tape_->toPlainText();
}

// The error state reads as zero. Otherwise the display string is parsed, so a result feeds later
// steps rounded to two decimals, exactly as shown.
double TDeskCalculator::entry() const {
    return error_ ? 0 : QLocale::c().toDouble(text_);
}

void TDeskCalculator::tape(const QString& line) {
    tape_->appendPlainText(line);
    // Keeps the newest line in view, since the tape has no scroll bars.
    tape_->verticalScrollBar()->setValue(tape_->verticalScrollBar()->maximum());
}

void TDeskCalculator::showValue(double v) {
    // NaN from a division by zero and infinities from overflow both put the calculator in the
    // error state, shown as "E".
    if (!std::isfinite(v)) {
        error_ = true;
        text_ = QStringLiteral("E");
    } else {
        text_ = fixed(v);
    }
    // A shown value is a result, so the next digit starts a new entry instead of extending this
    // one.
    typing_ = false;
}

void TDeskCalculator::digit(QChar c) {
    // The first key after a result or an operation starts from "0"; a "." then gives "0.".
    if (!typing_) {
        text_ = QStringLiteral("0");
        typing_ = true;
    }
    if (c == u'.') {
        if (!text_.contains(u'.')) {
            text_ += u'.';
        }
        return;
    }
    int digits = 0;
    for (QChar d : text_) {
        digits += d.isDigit() ? 1 : 0;
    }
    if (digits >= kMaxDigits) {
        return;
    }
    // A lone zero, or the "-0" left by ±, is replaced by the digit: "0" then "5" gives "5", and
    // "-0" then "5" gives "-5".
    if (text_ == QStringLiteral("0") || text_ == QStringLiteral("-0")) {
        text_.chop(1);
    }
    text_ += c;
}

void TDeskCalculator::operation(QChar op) {
    const double v = entry();
    // Nothing was typed since the last operation, so "+" then "*" only swaps the pending operation
    // and writes nothing to the tape.
    if (!pending_.isNull() && !typing_) {
        pending_ = op;  // a second operation key replaces the first
        return;
    }
    // Tapes the operand with its operation, such as "2.00 +".
    tape(fixed(v) + u' ' + op);
    if (pending_.isNull()) {
        accumulator_ = v;
        typing_ = false;
    } else {
        // Chaining example: with "+" pending on 2, typing 3 then "*" tapes "3.00 *", evaluates 5,
        // shows "5.00" and tapes "= 5.00"; 5 then becomes the accumulator for "*".
        equals();
        // A division by zero inside a chain leaves the error state, and the new operation is
        // dropped.
        if (error_) {
            return;
        }
        accumulator_ = entry();
    }
    pending_ = op;
    typing_ = false;
}

void TDeskCalculator::equals() {
    if (pending_.isNull()) {
        // With no pending operation, "=" only reformats the entry to two decimals and ends typing.
        showValue(entry());
        return;
    }
    const double v = entry();
    double r = 0;
    switch (pending_.unicode()) {
        case u'+':
            r = accumulator_ + v;
            break;
        case u'-':
            r = accumulator_ - v;
            break;
        case u'*':
            r = accumulator_ * v;
            break;
        // Only "/" reaches here, because operation is called only with the four signs; a zero
        // divisor gives NaN.
        default:
            if (v == 0) {
                r = std::nan("");
            } else {
                r = accumulator_ / v;
            }
            break;
    }
    pending_ = QChar();
    showValue(r);
    // Tapes the result as shown, including "= E" after an error.
    tape(QStringLiteral("= ") + text_);
}

void TDeskCalculator::press(const QString& key) {
    if (key == QStringLiteral("C")) {
        accumulator_ = 0;
        pending_ = QChar();
        error_ = false;
        text_ = QStringLiteral("0");
        typing_ = false;
    } else if (key == QStringLiteral("CE")) {
        error_ = false;
        text_ = QStringLiteral("0");
        // CE clears the entry and any error but keeps the accumulator and the pending operation,
        // so the chain goes on with a new operand.
        typing_ = true;
    } else if (error_) {
        return;  // only C and CE leave an error
    } else if (key.size() == 1 && (key[0].isDigit() || key[0] == u'.')) {
        digit(key[0]);
    } else if (key == QStringLiteral("+") || key == QStringLiteral("-") ||
               key == QStringLiteral("*") || key == QStringLiteral("/")) {
        operation(key[0]);
    } else if (key == QStringLiteral("=")) {
        if (!pending_.isNull()) {
            // The right operand is taped before equals clears pending_.
            tape(fixed(entry()) + QStringLiteral(" ="));
        }
        equals();
    } else if (key == QStringLiteral("+/-")) {
        if (typing_) {
            // While typing, the sign is toggled on the text itself; otherwise the shown value is
            // negated and formatted again.
            text_ = text_.startsWith(u'-') ? text_.mid(1) : u'-' + text_;
        } else {
            showValue(-entry());
        }
    } else if (key == QStringLiteral("<-")) {
        // Backspace edits only a typed entry, never a result. Removing the digit of "-5" leaves
        // "-", which becomes "0".
        if (typing_) {
            text_.chop(1);
            if (text_.isEmpty() || text_ == QStringLiteral("-")) {
                text_ = QStringLiteral("0");
            }
        }
    } else if (key == QStringLiteral("MC")) {
        memory_ = 0;
    } else if (key == QStringLiteral("MR")) {
        showValue(memory_);
    } else if (key == QStringLiteral("MS")) {
        memory_ = entry();
        // Storing ends the entry, so the next digit starts a new number.
        typing_ = false;
    } else if (key == QStringLiteral("M+")) {
        memory_ += entry();
        typing_ = false;
    } else if (key == QStringLiteral("M-")) {
        memory_ -= entry();
        typing_ = false;
    }
    display_->setText(text_);
    updateMemoryButtons();
}

void TDeskCalculator::updateMemoryButtons() {
    // MC and MR are enabled only while the memory is non-zero.
    const bool held = memory_ != 0;
    buttons_.at(QStringLiteral("MC"))->setEnabled(held);
    buttons_.at(QStringLiteral("MR"))->setEnabled(held);
}

void TDeskCalculator::keyPressEvent(QKeyEvent* event) {
    const int k = event->key();
    QString key;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        key = QString(QChar(u'0' + (k - Qt::Key_0)));
    } else if (k == Qt::Key_Period || k == Qt::Key_Comma) {
        key = QStringLiteral(".");
    } else if (k == Qt::Key_Plus || k == Qt::Key_Minus || k == Qt::Key_Asterisk ||
               k == Qt::Key_Slash) {
        // The key's own text supplies the operation sign, which press then matches against "+",
        // "-", "*" and "/".
        key = event->text();
    } else if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Equal) {
        key = QStringLiteral("=");
    } else if (k == Qt::Key_Backspace) {
        key = QStringLiteral("<-");
    } else if (k == Qt::Key_Delete) {
        key = QStringLiteral("CE");
    } else if (k == Qt::Key_Escape) {
        key = QStringLiteral("C");
    }
    if (key.isEmpty()) {
        // Unmapped keys get QWidget's default handling.
        QWidget::keyPressEvent(event);
        return;
    }
    press(key);
    event->accept();
}

void TDeskCalculator::focusOutEvent(QFocusEvent* event) {
    // Leaving the calculator puts its display on the clipboard.
    TRusClipboard::setText(displayText());
    QWidget::focusOutEvent(event);
}

}  // namespace output::ui

/*
 * Every box the program shows goes through one process-wide sink. Messages picks the box kind and
 * takes its title from the language texts, and sink() passes the box to the sink installed by
 * setSink, or to a function-local static modal sink when none is set. ModalSink builds a fresh
 * QMessageBox on each call, chooses its icon and buttons from the kind, centres it and turns the
 * pressed button into a BoxAnswer. RecordingSink stores each box and answers questions from a
 * script consumed from the front. setSink only swaps a global pointer and returns the old one, so
 * the caller must put the previous sink back.
 */
#include "app/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "app/Texts.h"

namespace app {

namespace {

// Modal message boxes centred on the screen; they follow the application's style sheet.
class ModalSink : public MessageSink {
public:
    BoxAnswer show(BoxKind kind, const QString& title, const QString& text) override {
        QMessageBox box(nullptr);
        box.setObjectName(QStringLiteral("MessageBox"));
        box.setText(text);
        box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
        switch (kind) {
            case BoxKind::Error:
                box.setIcon(QMessageBox::Critical);
                break;
            case BoxKind::Warning:
            case BoxKind::Question:
            case BoxKind::WarningYesNo:
            case BoxKind::WarningYesNoCancel:
                box.setIcon(QMessageBox::Warning);
                break;
            case BoxKind::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case BoxKind::Plain:
                box.setIcon(QMessageBox::NoIcon);
                break;
        }
        // Question, WarningYesNo and WarningYesNoCancel get Yes and No. Only the last adds Cancel,
        // which is both the default and the escape button. Every other kind gets a single OK.
        const bool withCancel = kind == BoxKind::WarningYesNoCancel;
        const bool yesNo = kind == BoxKind::Question || kind == BoxKind::WarningYesNo || withCancel;
        if (withCancel) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
        } else if (yesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        // Laid out first, so that its real size centres it on the screen.
        box.show();
        // With no primary screen the box stays where show() placed it.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            box.move(screen->availableGeometry().center() - box.rect().center());
        }
        const int r = box.exec();
        // Non-question kinds always report Ok, whatever exec returned.
        if (!yesNo) {
            return BoxAnswer::Ok;
        }
        if (r == QMessageBox::Yes) {
            return BoxAnswer::Yes;
        }
        // In the three-button box any result other than Yes or No, such as Cancel, Esc or closing
        // the window, becomes Cancel.
        if (withCancel && r != QMessageBox::No) {
            return BoxAnswer::Cancel;
        }
        return BoxAnswer::No;
    }
};

// Built on first use and shared by every Messages object while no sink is installed.
ModalSink& modalSink() {
    static ModalSink s;
    return s;
}

MessageSink* g_sink = nullptr;

}  // namespace

// The box is recorded and onShow runs before any answer is taken, so a callback can still add
// answers for this very box. With answers {Yes} and two questions, the first gets Yes and the
// second gets No, or Cancel if it is a WarningYesNoCancel.
BoxAnswer RecordingSink::show(BoxKind kind, const QString& title, const QString& text) {
    boxes.push_back({kind, title, text});
    if (onShow) {
        onShow(boxes.back());
    }
    if (kind != BoxKind::Question && kind != BoxKind::WarningYesNo &&
        kind != BoxKind::WarningYesNoCancel) {
        return BoxAnswer::Ok;
    }
    if (answers.empty()) {
        return kind == BoxKind::WarningYesNoCancel ? BoxAnswer::Cancel : BoxAnswer::No;
    }
    const BoxAnswer a = answers.front();
    answers.erase(answers.begin());
    return a;
}

// Matches a substring of the text only, never the title.
bool RecordingSink::contains(BoxKind kind, const QString& textPart) const {
    for (const Box& b : boxes) {
        if (b.kind == kind && b.text.contains(textPart)) {
            return true;
        }
    }
    return false;
}

Messages::Messages(const Texts& texts) : texts_(texts) {}

BoxAnswer Messages::error(const QString& text) const {
    return sink().show(BoxKind::Error, texts_.text(QStringLiteral("TNS_ERROR")), text);
}

BoxAnswer Messages::warning(const QString& text) const {
    return sink().show(BoxKind::Warning, texts_.text(QStringLiteral("TNS_WARNING")), text);
}

BoxAnswer Messages::info(const QString& text) const {
    return sink().show(BoxKind::Information, texts_.text(QStringLiteral("TNS_INFO")), text);
}

// The empty title makes ModalSink fall back to the application name.
bool Messages::question(const QString& text) const {
    return sink().show(BoxKind::Question, QString(), text) == BoxAnswer::Yes;
}

bool Messages::warningYesNo(const QString& text) const {
    return sink().show(BoxKind::WarningYesNo, texts_.text(QStringLiteral("TNS_WARNING")), text) ==
           BoxAnswer::Yes;
}

BoxAnswer Messages::warningYesNoCancel(const QString& text) const {
    return sink().show(BoxKind::WarningYesNoCancel, texts_.text(QStringLiteral("TNS_WARNING")),
                       text);
}

void Messages::plain(const QString& text) const {
    sink().show(BoxKind::Plain, QString(), text);
}

MessageSink* Messages::setSink(MessageSink* s) {
    MessageSink* old = g_sink;
    g_sink = s;
    return old;
}

MessageSink& Messages::sink() {
    return g_sink ? *g_sink : static_cast<MessageSink&>(modalSink());
}

}  // namespace app

/*
 * A notepad widget: a rich-text editor with a narrow strip of two tool buttons to its right. load
 * and save pass the editor's document to the RTF file helpers. Only the date button is connected
 * here; the close button is exposed through its accessor for the owner to connect.
 */
#include "app/NotesPanel.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ShellIcons.h"
#include "output/rtf/RtfFile.h"

namespace app {

NotesPanel::NotesPanel(QWidget* parent) : QWidget(parent) {
    editor_ = new QTextEdit(this);
    editor_->setObjectName(QStringLiteral("Editor"));
    editor_->setAcceptRichText(true);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor_->setLineWrapMode(QTextEdit::WidgetWidth);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("PanelToolBrowser"));
    btnClose_ = new QToolButton(strip);
    btnClose_->setObjectName(QStringLiteral("btnCloseBrowser"));
    btnClose_->setText(QStringLiteral("x"));
    btnClose_->setIcon(closePanelIcon());
    btnClose_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnClose_->setAutoRaise(true);
    btnNow_ = new QToolButton(strip);
    btnNow_->setObjectName(QStringLiteral("btnNow"));
    btnNow_->setText(QStringLiteral("o"));
    btnNow_->setIcon(todayIcon());
    btnNow_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnNow_->setAutoRaise(true);
    auto* sl = new QVBoxLayout(strip);
    sl->setContentsMargins(1, 1, 1, 1);
    sl->setSpacing(2);
    sl->addWidget(btnClose_);
    sl->addWidget(btnNow_);
    // The stretch keeps both buttons at the top of the strip.
    sl->addStretch(1);

    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // Stretch factor 1 gives the editor all the width the strip does not take.
    l->addWidget(editor_, 1);
    l->addWidget(strip);

    connect(btnNow_, &QToolButton::clicked, this, &NotesPanel::appendToday);
}

bool NotesPanel::load(const QString& path, QString* error) {
    // A missing file counts as success and leaves the current document untouched.
    if (!QFileInfo::exists(path)) {
        return true;
    }
    return output::rtf::loadFile(path, editor_->document(), error);
}

bool NotesPanel::save(const QString& path, QString* error) const {
    return output::rtf::saveFile(path, *editor_->document(), error);
}

void NotesPanel::appendToday() {
    QTextCursor c(editor_->document());
    c.movePosition(QTextCursor::End);
    // A new block is added only after existing text, so an empty notepad starts with the date
    // rather than a blank line.
    if (!editor_->document()->isEmpty()) {
        c.insertBlock();
    }
    c.insertText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    // Putting the cursor back moves the caret to the end of the inserted date.
    editor_->setTextCursor(c);
}

}  // namespace app

#pragma once

#include <QWidget>

class QTextEdit;
class QToolButton;

namespace app {

// The notes panel of the left column: a free rich-text notepad kept in "notepad.rtf".
class NotesPanel : public QWidget {
    Q_OBJECT
public:
    explicit NotesPanel(QWidget* parent = nullptr);

    QTextEdit* editor() const { return editor_; }
    QToolButton* btnCloseBrowser() const { return btnClose_; }
    QToolButton* btnNow() const { return btnNow_; }

    // Loads the notes file when it exists; false (notes left empty) when it cannot be read.
    bool load(const QString& path, QString* error = nullptr);
    // Writes the notes as rich text, replacing the file.
    bool save(const QString& path, QString* error = nullptr) const;
    // Appends today's date (the locale's short format) on a line of its own.
    void appendToday();

private:
    QTextEdit* editor_;
    QToolButton* btnClose_;
    QToolButton* btnNow_;
};

}  // namespace app

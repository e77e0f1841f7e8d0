#pragma once

#include <QObject>
#include <QString>

#include "browse/FieldInput.h"

class QLineEdit;
class QValidator;

namespace browse {

class FieldDataLink;

// Binds a line edit (of an edit box or of an editable combo box) to a field link:
// shows the current row's value (the display text while the box is not focused,
// the plain value while it is), puts the dataset into edit at the first change the
// user makes (a refused edit puts the field's text back), writes the text when the
// box is left or Enter is pressed (an empty box writes null), and puts the field's
// text back on Escape. Text fields take at most their width; number and date boxes
// take only numbers or dates.
class LineEditBinding : public QObject {
    Q_OBJECT
public:
    LineEditBinding(QLineEdit* edit, FieldDataLink* link, InputKind kind, QObject* parent);

    InputKind kind() const { return kind_; }
    // The user changed the text and it is not written yet.
    bool isModified() const { return modified_; }
    // Writes a changed text; false when it is no value for the field (the text
    // stays) or the dataset refused it.
    bool commit();
    // Shows the field's value again, dropping a changed text.
    void reset();
    // Takes the focus and key events of the widget that passes them on to the line
    // edit (an editable combo box hands them over without the line edit's filters).
    void watch(QWidget* owner);
    // Puts a text into the box as if the user had typed it (a chosen list item).
    void setUserText(const QString& text);

signals:
    // The typed text is not a value for the field (a number or a date box).
    void textRejected(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void edited();
    void updateReadOnly();
    bool showsEditText() const;

    QLineEdit* edit_;
    QValidator* wholeNumbers_;
    QValidator* numbers_;
    QValidator* dates_;
    QWidget* owner_ = nullptr;
    FieldDataLink* link_;
    InputKind kind_;
    bool modified_ = false;
    bool loading_ = false;
};

}  // namespace browse

#pragma once

#include <vector>

#include <QIcon>
#include <QObject>
#include <QString>

class QHBoxLayout;
class QToolButton;
class QWidget;

namespace browse {

// The buttons at the right of a record form's edit box (the ellipsis of a catalogue
// jump, the price and sum choices, the sum computation): added in order, each told
// by its index when clicked. Ctrl+Enter in the box presses the first one.
class EditButtons : public QObject {
    Q_OBJECT
public:
    EditButtons(QWidget* box, QHBoxLayout* row);

    // "..." for an ellipsis; an icon makes a glyph button.
    int add(const QString& caption = QStringLiteral("..."), const QIcon& icon = QIcon());
    QToolButton* button(int index) const;
    int count() const { return int(buttons_.size()); }
    // Presses a button as the user would (nothing when it is hidden or disabled).
    void click(int index);

signals:
    void clicked(int index);

private:
    QWidget* box_;
    QHBoxLayout* row_;
    std::vector<QToolButton*> buttons_;
};

}  // namespace browse

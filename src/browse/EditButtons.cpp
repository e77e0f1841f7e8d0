/*
 * Keeps tool buttons added to a row layout beside an edit box in order, reports a click by the
 * button's position, and lets code press a button through click() under the same conditions the
 * user would meet.
 */
#include "browse/EditButtons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace browse {

EditButtons::EditButtons(QWidget* box, QHBoxLayout* row) : QObject(box), box_(box), row_(row) {}

int EditButtons::add(const QString& caption, const QIcon& icon) {
    auto* b = new QToolButton(box_);
    b->setText(caption);
    if (!icon.isNull())
        b->setIcon(icon);
    // The button takes no focus, so pressing it leaves focus in the edit box.
    b->setFocusPolicy(Qt::NoFocus);
    // The index is the button's position when it is added; buttons are never removed here, so the
    // index stays valid.
    const int index = int(buttons_.size());
    connect(b, &QToolButton::clicked, this, [this, index] { emit clicked(index); });
    row_->addWidget(b);
    buttons_.push_back(b);
    return index;
}

QToolButton* EditButtons::button(int index) const {
    // An unknown index gives null, so click() with it does nothing.
    return index >= 0 && index < int(buttons_.size()) ? buttons_[std::size_t(index)] : nullptr;
}

void EditButtons::click(int index) {
    QToolButton* b = button(index);
    // A button hidden by the form does nothing; one not shown yet with its box counts.
    const bool hidden = b && b->testAttribute(Qt::WA_WState_Hidden) &&
                        b->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (b && b->isEnabled() && !hidden)
        b->click();
}

}  // namespace browse

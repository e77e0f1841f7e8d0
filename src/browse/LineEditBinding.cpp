/*
 * Keeps a line edit and a FieldDataLink in step through two flags: modified_ marks typed text not
 * yet written, and loading_ makes edited ignore calls while load runs. load fills the box from the
 * field (the edit text and a validator while focused and writable, the display text otherwise),
 * edited puts the dataset into edit on the first change, and commit parses and writes the text and
 * then reloads. The event filter ties these to focus and keys, and the link reaches commit through
 * setUpdateData when it needs the typed value.
 */
#include "browse/LineEditBinding.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "browse/FieldDataLink.h"
#include "data/Dataset.h"

namespace browse {

LineEditBinding::LineEditBinding(QLineEdit* edit, FieldDataLink* link, InputKind kind,
                                 QObject* parent)
    : QObject(parent),
      edit_(edit),
      wholeNumbers_(new NumberValidator(true, this)),
      numbers_(new NumberValidator(false, this)),
      dates_(new DateValidator(this)),
      link_(link),
      kind_(kind) {
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textEdited, this, &LineEditBinding::edited);
    // With keepTyping set and unwritten text, the typed text stays and only the enabled and
    // read-only state is refreshed; otherwise the field's value is loaded again.
    connect(link_, &FieldDataLink::dataChanged, this, [this](bool keepTyping) {
        if (!keepTyping || !modified_)
            load();
        else
            updateReadOnly();
    });
    // The link asks for the typed text through commit before it uses the row.
    link_->setUpdateData([this] { commit(); });
    load();
}

bool LineEditBinding::showsEditText() const {
    return edit_->hasFocus() && !edit_->isReadOnly();
}

void LineEditBinding::updateReadOnly() {
    // The box is enabled while the link is active, and writable only when the link can modify the
    // field.
    const bool active = link_->isActive();
    edit_->setEnabled(active);
    edit_->setReadOnly(!link_->canModify());
}

void LineEditBinding::load() {
    loading_ = true;
    modified_ = false;
    updateReadOnly();
    std::optional<data::Field> f = link_->field();
    // The validator works on typed text only: a display format may group thousands
    // with ',' which a number box would take for a decimal point.
    edit_->setValidator(nullptr);
    if (!f) {
        // 32767 is QLineEdit's own default limit, so without a field the box is not capped.
        edit_->setMaxLength(32767);
        edit_->setText(QString());
    } else {
        const bool text = f->def().isText() && kind_ == InputKind::Text;
        // Only a text field in a text box is capped at its size: a field of size 20 takes 20
        // characters, and size 0 leaves the default.
        edit_->setMaxLength(text && f->size() > 0 ? f->size() : 32767);
        const bool editing = showsEditText();
        edit_->setText(editing ? editFieldText(*f, kind_) : shownFieldText(*f, kind_));
        if (editing) {
            if (kind_ == InputKind::Number)
                edit_->setValidator(f->def().isFloat() ? numbers_ : wholeNumbers_);
            else if (kind_ == InputKind::Date)
                edit_->setValidator(dates_);
        }
    }
    // The line edit's own modified flag is cleared too, so neither flag shows unwritten text after
    // a load.
    edit_->setModified(false);
    loading_ = false;
}

void LineEditBinding::reset() {
    load();
}

void LineEditBinding::edited() {
    // Only the first change of a run calls edit on the link; later keystrokes return here.
    if (loading_ || modified_)
        return;
    modified_ = true;
    if (!link_->edit()) {
        // Refused (rights, a read-only dataset, a before-edit handler): the field's
        // value comes back.
        load();
    }
}

void LineEditBinding::watch(QWidget* owner) {
    owner_ = owner;
    owner_->installEventFilter(this);
}

void LineEditBinding::setUserText(const QString& text) {
    edit_->setText(text);
    // Going through edited puts the dataset into edit just as typing would.
    edited();
}

bool LineEditBinding::commit() {
    // Nothing typed: there is nothing to write and the call succeeds.
    if (!modified_)
        return true;
    const QString text = edit_->text();
    bool ok = false;
    // A blank or all-space text clears the field to null.
    if (text.trimmed().isEmpty()) {
        ok = link_->write([](data::Field& f) { f.clear(); });
    } else if (kind_ == InputKind::Number) {
        std::optional<double> n = parseTypedNumber(text);
        if (!n) {
            emit textRejected(text);
            // modified_ stays set and the text stays in the box for the user to correct.
            return false;
        }
        ok = link_->write([&](data::Field& f) {
            QString t = text.trimmed();
            // A comma is taken as the decimal point: "1,5" is written as "1.5".
            t.replace(u',', u'.');
            f.setAsString(t);
        });
    } else if (kind_ == InputKind::Date) {
        std::optional<QDate> d = parseTypedDate(text);
        if (!d) {
            emit textRejected(text);
            return false;
        }
        ok = link_->write([&](data::Field& f) { f.setAsDate(*d); });
    } else {
        ok = link_->write([&](data::Field& f) { f.setAsString(text); });
    }
    // Written: the field's value as stored (cut, rounded); refused: as it was.
    load();
    return ok;
}

bool LineEditBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ || (owner_ && watched == owner_)) {
        switch (event->type()) {
            case QEvent::FocusIn:
                if (!modified_)
                    load();  // the plain value for editing
                break;
            case QEvent::FocusOut:
                if (modified_ && !commit()) {
                    reset();  // no value for the field: the field's value comes back
                } else if (!modified_) {
                    load();  // the display text again
                }
                break;
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                // The form moves its view on these keys: what was typed goes into the
                // row first, as when the box is left.
                const bool moves = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                                   key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
                // A failed commit swallows the key, so the view does not move away from text that
                // was not written; only keys on the line edit itself are checked.
                if (moves && modified_ && watched == edit_ && !commit())
                    return true;
                // Escape with nothing typed passes on, for example to a dialog.
                if (key->key() == Qt::Key_Escape && modified_) {
                    reset();
                    edit_->selectAll();
                    return true;
                }
                // Ctrl or Alt with Enter passes on without writing; after a successful write the
                // key also passes on.
                if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                    !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && modified_) {
                    if (!commit()) {
                        edit_->selectAll();
                        return true;  // the box keeps the text to be corrected
                    }
                    edit_->selectAll();
                }
                break;
            }
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace browse

// The posting editor's actions: leaving with the automatic sum, the sum
// button, the price and sum choices, the quantities, the units, payments from
// a posting and the recount on a change of currency.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <exception>

#include "app/Messages.h"
#include "app/Texts.h"
#include "browse/DBComboBox.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/FieldDataLink.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "db/SqlRunner.h"
#include "jet/Error.h"
#include "sheets/dialogs/AmountForm.h"
#include "sheets/dialogs/LookupForms.h"
#include "sheets/dialogs/PostEditor.h"
#include "sheets/rules/ConvertPostings.h"
#include "sheets/rules/Currency.h"
#include "sheets/rules/PostActions.h"
#include "sheets/rules/PostSum.h"

namespace sheets {

// Every user action of the editor runs through here. Data::Abort and db::AccessRefused end the
// action without a message. Any other std::exception shows its text in the error box, and nothing
// is rethrown to the caller.
void PostEditor::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const data::Abort&) {
        // Refused: a silent cancel.
    } catch (const db::AccessRefused&) {
    } catch (const std::exception& e) {
        messages_.error(QString::fromUtf8(e.what()));
    }
}

// When guarded swallows an error, posted stays true but the posting is still in edit, so the final
// check returns false.
bool PostEditor::leaveEditor() {
    bool posted = true;
    guarded([&] {
        // With no posting in edit there is nothing to post, and the result is true.
        if (!data::isEditing(post_)) {
            return;
        }
        data::Dataset& post = *post_;
        // What is typed in a box and not written yet counts.
        for (browse::DBEdit* box :
             {static_cast<browse::DBEdit*>(editAmount), static_cast<browse::DBEdit*>(editCost),
              static_cast<browse::DBEdit*>(editDiscount), static_cast<browse::DBEdit*>(editMarkup),
              static_cast<browse::DBEdit*>(editSumma)}) {
            // The boxes are committed before Cost and Amount are read, so the comparison below
            // sees the typed text.
            box->commit();
        }
        editUnit->commit();
        data::Field cost = post.field("Cost");
        data::Field amount = post.field("Amount");
        // The question is only asked when both fields have values and one of them differs from its
        // stored value. For example, Amount 3 and Cost 2.5 give Summa 7.5.
        if (cbAutoSumma->isChecked() && !cost.isNull() && !amount.isNull()) {
            const bool changed = cost.oldValue().toText() != cost.value().toText() ||
                                 amount.oldValue().toText() != amount.value().toText();
            if (changed &&
                messages_.warningYesNo(texts_.text(QStringLiteral("TNS_RECOUNT_SUMMA")))) {
                // Discount and mark-up are not applied here.
                post.field("Summa").setAsCurrency(static_cast<double>(
                    static_cast<long double>(amount.asFloat()) * cost.asFloat()));
            }
        }
        // post() returns false on a refusal, and leaveEditor then returns false.
        posted = post.post();
    });
    return posted && !data::isEditing(post_);
}

void PostEditor::countSum() {
    guarded([this] {
        if (!post_) {
            return;
        }
        // The sum button takes no focus: the amount or price just typed is written first.
        browse::FieldDataLink::updateRecord(post_);
        // Errors from the sum rule come back as text keys and are shown through the texts.
        sheets::CountSumExecute(*post_,
                                [this](const QString& key) { messages_.error(texts_.text(key)); });
    });
}

template <class Form>
void PostEditor::choose(Form* form, data::Dataset* lookup, const QString& viewName,
                        const char* linkField, const char* valueField) {
    // These checks return before the Cleanup object exists, so the lookup and the form are left
    // untouched.
    if (!view_ || !view_->isActive() || !view_->hasField(linkField) || viewName.isEmpty() ||
        !post_) {
        return;
    }
    // The destructor runs on every exit from the lambda, including an error caught by guarded. It
    // detaches the form from the lookup, unhooks the lookup from the view and closes it, so the
    // next choice starts from a closed lookup.
    struct Cleanup {
        Form* form;
        data::Dataset* lookup;
        ~Cleanup() {
            form->setDataset(nullptr);
            lookup->setMaster(nullptr);
            lookup->close();
        }
    } cleanup{form, lookup};
    guarded([&] {
        lookup->close();
        // A posting already in edit is posted first; if the post is refused, the choice is
        // dropped.
        if (data::isEditing(post_) && !post_->post()) {
            return;
        }
        // Only a view that the connection reports as existing is queried; otherwise nothing
        // happens.
        const auto view = existingViewName(runner_.connection(), viewName.toStdString());
        if (!view) {
            return;
        }
        // The lookup is a detail of the sheet's view on linkField, so it lists the rows of the
        // named view for the current row's value of that field.
        lookup->setCommandText("select  * from " + *view + " where " + linkField +
                               " = :" + linkField + ";");
        lookup->setMasterFields(linkField);
        lookup->setMaster(view_);
        if (!lookup->open()) {
            return;
        }
        form->setWindowTitle(view_->field(linkField).asString());
        form->setDataset(lookup);
        // A cancelled dialog, or an empty lookup with no current row, changes nothing.
        if (runDialog(*form) != QDialog::Accepted || lookup->currentRow() < 0) {
            return;
        }
        // Both values are read before the posting enters edit. The currency is copied with the
        // price or sum, so the figure keeps the currency it was listed in.
        const jet::Value value = lookup->field(valueField).value();
        const jet::Value currency = lookup->field("ID_Currency").value();
        if (!data::isEditing(post_) && !post_->edit()) {
            return;
        }
        post_->field(valueField).setValue(value);
        post_->field("ICurrency").setValue(currency);
    });
}

void PostEditor::chooseCost() {
    choose(LookupCostForm, lookupCost_.get(), postViewName_, "Name_Post", "Cost");
}

void PostEditor::chooseSumma() {
    choose(LookupSummaForm, lookupSumma_.get(), personPostViewName_, "FIO", "Summa");
}

void PostEditor::editAmounts() {
    guarded([this] {
        if (!post_ || !post_->isActive()) {
            return;
        }
        // A pending edit is posted first. The dialog then works on a fresh edit, so Cancel only
        // undoes the dialog's own changes.
        if (data::isEditing(post_) && !post_->post()) {
            return;
        }
        if (!post_->edit()) {
            return;
        }
        if (runDialog(*AmountForm) != QDialog::Accepted) {
            post_->cancel();
        }
        // After OK the posting stays in edit and is posted when the editor is left.
    });
}

void PostEditor::fillUnits() {
    QStringList units;
    // If the list query fails, units stays empty, and the box gets an empty list.
    guarded([&] { units = unitList(runner_, postViewName_); });
    editUnit->setItems(units);
}

void PostEditor::accountPlus() {
    makePay(true);
}

void PostEditor::accountMinus() {
    makePay(false);
}

// The view's current row must carry ID_Post and ID_Object, because the payment is made from that
// posting and object.
void PostEditor::makePay(bool incoming) {
    if (!view_ || !view_->isActive() || view_->currentRow() < 0 || !view_->hasField("ID_Post") ||
        !view_->hasField("ID_Object")) {
        return;
    }
    // The posting is saved first, including the automatic sum question; a refused or failed post
    // stops the payment.
    if (!leaveEditor()) {
        return;
    }
    guarded([&] {
        const QString question =
            incoming ? QStringLiteral("TNS_ACCOUNTPLUS") : QStringLiteral("TNS_ACCOUNTMINUS");
        if (!messages_.warningYesNo(texts_.text(question))) {
            return;
        }
        std::optional<std::int64_t> person;
        // The person comes from the view row when it has one; otherwise the user picks one from
        // the current object's people.
        if (view_->hasField("ID_Person") && !view_->field("ID_Person").isNull()) {
            person = view_->field("ID_Person").asInteger();
        } else {
            if (!persons_) {
                return;
            }
            LookupPersonForm->setDataset(persons_);
            const int result = runDialog(*LookupPersonForm);
            // The pick form is detached from the person list right after the dialog, whatever its
            // result.
            LookupPersonForm->setDataset(nullptr);
            if (result != QDialog::Accepted || !persons_->isActive() ||
                persons_->currentRow() < 0) {
                return;
            }
            person = persons_->field("ID_Person").asInteger();
        }
        makePayFromPost(runner_, view_->field("ID_Post").asInteger(),
                        view_->field("ID_Object").asInteger(), *person, incoming);
    });
}

bool PostEditor::currencyBoxFocused() const {
    // An open drop-down counts as focused even when the focus is in its popup.
    if (editCurrency->isDroppedDown()) {
        return true;
    }
    // The drop-down is a window of its own: its parents are followed too.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w == editCurrency) {
            return true;
        }
    }
    return false;
}

void PostEditor::currencyChosen() {
    // currencyBusy_ makes a nested call return at once, for example one set off while the field is
    // being set back below. Outside edit nothing is recounted.
    if (currencyBusy_ || !post_ || !post_->isActive() || !data::isEditing(post_)) {
        return;
    }
    currencyBusy_ = true;
    guarded([this] {
        data::Field field = post_->field("ICurrency");
        const jet::Value stored = field.oldValue();
        const QVariant chosen = editCurrency->keyValue();
        // The recount only follows a real choice in the box. It needs a valid key, a stored
        // currency, the focus in the currency box and visible text.
        if (!chosen.isValid() || chosen.isNull() || stored.isNull() || !currencyBoxFocused() ||
            editCurrency->text().isEmpty()) {
            return;
        }
        // The comparison is against the stored value (oldValue), not the last edited one. So
        // choosing back the stored currency asks nothing.
        const int from = static_cast<int>(stored.toInt());
        const int to = chosen.toInt();
        if (from == to) {
            return;
        }
        // Yes recounts the figures with the object's special rates. No keeps the figures and the
        // new currency. Any other answer restores the stored currency, e.g. stored 1 and chosen 2
        // goes back to 1.
        switch (messages_.warningYesNoCancel(texts_.text(QStringLiteral("TNS_RECOUNT_CURRENCY")))) {
            case app::BoxAnswer::Yes: {
                const Rates rates = objectTree_ ? specialRates(*objectTree_) : Rates{};
                // Unusable rates, or no object tree, restore the stored currency after the
                // warning.
                if (!rates.usable()) {
                    messages_.warning(texts_.text(QStringLiteral("TNS_SPECCOURSE_OUT_OF_RANGE")));
                    field.setAsInteger(from);
                    break;
                }
                if (!recountPostCurrency(*post_, from, to, rates)) {
                    field.setAsInteger(from);
                }
                break;
            }
            case app::BoxAnswer::No:
                break;  // the currency changes, the figures stay
            default:
                field.setAsInteger(from);
                break;
        }
    });
    // The flag is cleared after guarded, which has already caught any error.
    currencyBusy_ = false;
}

}  // namespace sheets

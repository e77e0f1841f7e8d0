/*
 * Shows a person's account lines from PersonPost in the sum choice dialog. show opens the query
 * for the name, creates the dialog on first use and reuses it afterwards, hands it the lines while
 * it runs, and then detaches and closes them. The name is the only filter, so lines of every
 * object match.
 */
#include "sheets/people/PersonDebts.h"

#include <QWidget>

#include "app/SheetContext.h"
#include "browse/ErrorBoundary.h"
#include "data/ZarnADODataSet.h"
#include "sheets/dialogs/LookupForms.h"

namespace sheets {

PersonDebts::PersonDebts(app::SheetContext& context, QWidget* parent)
    : QObject(parent), context_(context), parent_(parent) {
    lines_ = new data::TZarnADODataSet(this);
    lines_->setObjectName(QStringLiteral("dsPersonDebts"));
    lines_->setCommandText("select * from PersonPost where FIO = :FIO;");
    lines_->setFloatDisplayFormat(QStringLiteral("0.##"));
    context.guard(*lines_);
}

PersonDebts::~PersonDebts() {
    delete form_;
}

bool PersonDebts::open(const QString& fio) {
    // Closing first lets the new parameter take effect on open; without a connection the lines
    // stay closed and false is returned.
    lines_->close();
    jet::Connection* c = context_.connection();
    if (!c)
        return false;
    lines_->setConnection(c);
    lines_->setParam("FIO", jet::Value::text(fio.toStdString()));
    return lines_->open();
}

void PersonDebts::show(const QString& fio) {
    if (fio.isEmpty())
        return;
    browse::guarded([&] {
        if (!open(fio))
            return;
        // Created once and parented to the parent's window; the destructor deletes it.
        if (!form_)
            form_ = new TLookupSummaForm(context_.texts(), parent_ ? parent_->window() : nullptr);
        form_->setWindowTitle(fio);
        form_->setDataset(lines_);
        if (execDialog)
            execDialog(*form_);
        else
            form_->exec();
        // The dialog is detached before the lines close, so between shows it holds no closed
        // dataset.
        form_->setDataset(nullptr);
        lines_->close();
    });
}

}  // namespace sheets

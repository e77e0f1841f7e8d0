// The plan editor's measurements, the element rows' generated view and the
// calculation text.
#include <QString>

#include "data/Errors.h"
#include "data/Helpers.h"
#include "jet/Error.h"
#include "jet/Transaction.h"
#include "plan/PlanEditor.h"

namespace plan {

// Sets up the measurement dataset. Two lookup fields show the parameter and dimension names behind
// the stored keys. The event handlers keep the parameter list, the dimension list and the element
// view in step with the measurements.
void PlanEditor::setupMeasurements() {
    dsExplicParam.addLookupField({"Parameter", "IParameter", &Params.dsParameter, "ID_Parameter",
                                  "Name_Parameter", jet::ColumnType::Text, 50});
    dsExplicParam.addLookupField({"Dimention", "IDimention", &Params.dsDimention, "ID_Dimention",
                                  "Name_Dimention", jet::ColumnType::Text, 25});
    // Before the grid leaves a row, the parameter list moves to that row's parameter and the
    // dimension list is set back from detail to full, because the next row may name another
    // parameter.
    dsExplicParam.events.beforeScroll = [this](data::Dataset&) {
        ExplicParamEnter();
        Params.setDimentionDetail(false);
    };
    // A posted measurement is tied to the element in the view's current row. With a closed or
    // empty view, IExplicElem keeps whatever the row already holds.
    dsExplicParam.events.beforePost = [this](data::Dataset& ds) {
        if (dsExplicView.isActive() && !dsExplicView.isEmpty()) {
            ds.field("IExplicElem").setAsInteger(dsExplicView.field("ID_ExplicElem").asInteger());
        }
    };
    dsExplicParam.events.afterPost = [this](data::Dataset&) { measurementsChanged(); };
    dsExplicParam.events.afterDelete = [this](data::Dataset&) { measurementsChanged(); };
}

void PlanEditor::measurementsChanged() {
    // An element's delete takes its measurements with it and refreshes the
    // rows itself.
    if (deletingElem_) {
        return;
    }
    // The view's definition is worked out again first, then the reopen keeps the current row.
    RegenerateExplicView();
    // loading_ is raised only while the view reopens. The catch lowers it before rethrowing, so a
    // failed reopen does not leave it set.
    loading_ = true;
    try {
        data::ReopenKeepPosition(dsExplicView);
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
}

// Returns true only when the view was really made again. It returns false when the text is
// unchanged or the create is refused. The current element's ID is remembered so its row can be
// found after the reopen.
bool PlanEditor::RegenerateExplicView() {
    std::optional<int> current;
    if (dsExplicView.isActive() && !dsExplicView.isEmpty()) {
        current = int(dsExplicView.field("ID_ExplicElem").asInteger());
    }
    const std::string text = explicViewText(runner_);
    // An unchanged text skips the drop and the create entirely.
    if (text == ExplicViewText) {
        return false;
    }
    // The recreating hook fires only when a view existed before. On the first build,
    // ExplicViewText is still empty.
    if (!ExplicViewText.empty() && OnViewRecreating) {
        OnViewRecreating();
    }
    {
        // Dropped and made in one step: a refused or failed create leaves the
        // view that was there.
        jet::Transaction transaction(runner_.connection());
        // The drop fails when no view exists yet. That error is swallowed so the create still
        // runs.
        try {
            runner_.execUnchecked("drop view ExplicView;");
        } catch (const jet::Error&) {
        }
        if (runner_.execChecked("create view ExplicView as " + text) < 0) {
            return false;
        }
        transaction.commit();
    }
    // The text is stored only after the commit, so after a refused create the next call compares
    // against the old text and tries again.
    ExplicViewText = text;
    if (dsExplicView.isActive()) {
        loading_ = true;
        try {
            // Controls stay disabled across the close and open. The catch enables them again
            // before rethrowing, so bound widgets are never left frozen.
            dsExplicView.disableControls();
            dsExplicView.close();
            dsExplicView.open();
            dsExplicView.enableControls();
        } catch (...) {
            dsExplicView.enableControls();
            loading_ = false;
            throw;
        }
        loading_ = false;
        if (OnViewRecreated) {
            OnViewRecreated();
        }
        // The row is found again by the ID taken before the reopen.
        if (current) {
            dsExplicView.locate("ID_ExplicElem", jet::Value::integer(*current));
        }
    }
    return true;
}

// A null parameter key leaves the parameter list where it is.
void PlanEditor::ExplicParamEnter() {
    if (!dsExplicParam.isActive() || dsExplicParam.isEmpty() || !Params.dsParameter.isActive()) {
        return;
    }
    const jet::Value p = dsExplicParam.field("IParameter").value();
    if (!p.isNull()) {
        Params.dsParameter.locate("ID_Parameter", p);
    }
}

void PlanEditor::ExplicParamEditing() {
    Params.setDimentionDetail(true);
}

void PlanEditor::ExplicParamParameterChosen() {
    // Only while the measurement row is being edited or inserted. In browse state, choosing a
    // parameter changes nothing.
    if (!dsExplicParam.isActive() || dsExplicParam.state() == data::State::Browse) {
        return;
    }
    const jet::Value p = dsExplicParam.field("IParameter").value();
    // If the chosen parameter is not in the list, the dimension keeps its old value.
    if (p.isNull() || !Params.dsParameter.locate("ID_Parameter", p)) {
        return;
    }
    // The dimension list follows the parameter: its first row is the
    // parameter's first dimension.
    Params.setDimentionDetail(true);
    if (Params.dsDimention.isActive() && !Params.dsDimention.isEmpty()) {
        Params.dsDimention.first();
        dsExplicParam.field("IDimention")
            .setAsInteger(Params.dsDimention.field("ID_Dimention").asInteger());
    }
}

// Leaving the measurement grid sets the dimension list back to full and posts any pending edit.
void PlanEditor::ExplicParamExit() {
    Params.setDimentionDetail(false);
    if (dsExplicParam.isActive() && dsExplicParam.state() != data::State::Browse) {
        dsExplicParam.post();
    }
}

bool PlanEditor::calculationGreyed() const {
    return calculationText().isEmpty();
}

QString PlanEditor::calculationText() const {
    // isActive, isEmpty and field are called through a non-const reference, hence the cast. With
    // no element row the text is empty, which makes calculationGreyed true.
    auto& ds = const_cast<data::TZarnADODataSet&>(dsExplication);
    if (!ds.isActive() || ds.isEmpty()) {
        return {};
    }
    return ds.field("Calculation").asString();
}

// Nothing is written when the plan is hidden, when there is no element row, or when the text
// equals the stored one. Otherwise a browsing row is put into edit, and the post's result is
// returned.
bool PlanEditor::SetCalculation(const QString& text) {
    if (!PlanShown || !dsExplication.isActive() || dsExplication.isEmpty() ||
        text == calculationText()) {
        return false;
    }
    if (dsExplication.state() == data::State::Browse && !dsExplication.edit()) {
        return false;
    }
    dsExplication.field("Calculation").setAsString(text);
    return dsExplication.post();
}

}  // namespace plan

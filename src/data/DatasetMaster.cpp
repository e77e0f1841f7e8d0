// Master and detail datasets.
#include <algorithm>

#include "data/Compare.h"
#include "data/DatasetParts.h"
#include "data/RowStore.h"
#include "data/StatementText.h"
#include "data/ValueText.h"

namespace data {

void Dataset::setMaster(Dataset* master) {
    // Re-setting the current master does nothing.
    if (master == master_)
        return;
    // Walks up the chain of masters, so both A as its own master and a cycle through B are refused
    // before anything changes.
    for (Dataset* m = master; m; m = m->master_)
        if (m == this)
            throw Error("a dataset cannot be its own master");
    // Captured before master_ changes, because updateMasterLink clears links_ and linkNoRow_.
    const bool linked = !links_.empty() || linkNoRow_;
    if (master_)
        master_->removeDetail(this);
    master_ = master;
    if (master_) {
        master_->addDetail(this);
        if (state_ == State::Browse)
            masterChanged();
    } else if (linked && state_ == State::Browse) {
        // Unlinked on the client: every row read shows again.
        updateMasterLink();
        reorder();
    }
}

void Dataset::setMasterFields(std::string fields) {
    masterFields_ = std::move(fields);
    if (master_ && state_ == State::Browse)
        masterChanged();
}

void Dataset::setDetailFields(std::string fields) {
    detailFields_ = std::move(fields);
    if (master_ && state_ == State::Browse)
        masterChanged();
}

// True only when the master fields name something and the statement has no parameters. With
// parameters, master values go to the statement and the detail is reread.
bool Dataset::linkedOnClientOnly() const {
    if (!master_ || masterFields_.empty() || !parameterNamesOf(commandText_).empty())
        return false;
    return !splitNames(masterFields_, ';').empty();
}

// Pairs each master field, by position, with the detail field of the same index, or the same name
// when detailFields lists fewer. For example, master "ID" with detail "ID_Master" keeps rows whose
// ID_Master equals the master row's ID. Fields named as statement parameters are skipped.
void Dataset::updateMasterLink() {
    links_.clear();
    linkNoRow_ = false;
    if (!master_ || masterFields_.empty())
        return;
    const std::vector<std::string> params = parameterNamesOf(commandText_);
    const std::vector<std::string> masterNames = splitNames(masterFields_, ';');
    const std::vector<std::string> detailNames = splitNames(detailFields_, ';');
    for (std::size_t i = 0; i < masterNames.size(); ++i) {
        const std::string& name = masterNames[i];
        if (std::any_of(params.begin(), params.end(),
                        [&](const std::string& p) { return sameNameNoCase(p, name); }))
            continue;  // fed to the statement
        const std::string& own = i < detailNames.size() ? detailNames[i] : name;
        const int column = fieldIndex(own);
        if (column < 0)
            throw Error("master link: no field " + own + " in the detail");
        const int masterColumn = master_->fieldIndex(name);
        jet::Value value;
        if (masterColumn >= 0 && master_->isActive() && master_->currentRow() >= 0)
            value = master_->valueAt(master_->currentRow(), masterColumn);
        if (value.isNull())
            linkNoRow_ = true;  // no master row (or a row without a key): nothing matches
        links_.emplace_back(column, std::move(value));
    }
}

bool Dataset::passesMasterLink(int rowId) const {
    if (linkNoRow_)
        return false;
    // Every link must hold; with no links, every row passes.
    for (const auto& [column, value] : links_)
        if (!cellEquals(store_->cell(rowId, column), value, false, false))
            return false;
    return true;
}

void Dataset::addDetail(Dataset* detail) {
    details_.push_back(detail);
}

void Dataset::removeDetail(Dataset* detail) {
    details_.erase(std::remove(details_.begin(), details_.end(), detail), details_.end());
}

void Dataset::notifyDetails() {
    if (details_.empty())
        return;
    // While controls are disabled the details are not told; detailsPending_ records that they must
    // be.
    if (controlsDisabled()) {
        detailsPending_ = true;
        return;
    }
    // Iterates a copy so that a detail attaching or detaching during masterChanged does not
    // disturb the loop.
    const std::vector<Dataset*> details = details_;
    for (Dataset* d : details)
        d->masterChanged();
}

void Dataset::masterChanged() {
    if (!isActive())
        return;
    // An edit pending in the detail is settled before its rows change.
    checkBrowseMode();
    if (linkedOnClientOnly()) {
        updateMasterLink();
        applyOrder(-1);
        bof_ = true;
        eof_ = order_.empty();
        emitReset();
        emitCurrent();
        notifyDetails();
    } else {
        reread(false);
    }
    // The detail stands on a new row, as a move to its first row would put it.
    if (events.afterScroll)
        events.afterScroll(*this);
}

}  // namespace data

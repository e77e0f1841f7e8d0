/*
 * Declares the window-backed SheetContext: each override forwards to the TMainForm it is built on,
 * and the host adds no state beyond that reference.
 */
#pragma once

#include "app/SheetContext.h"

namespace app {

class TMainForm;

// The window as the sheets see it: the narrow SheetContext over TMainForm's shared
// state, so that no sheet knows the window.
class SheetHost : public SheetContext {
public:
    // Keeps only a reference, so the form must outlive the host and every sheet that calls through
    // it.
    explicit SheetHost(TMainForm& form) : form_(form) {}

    jet::Connection* connection() const override;
    db::SqlRunner* runner() const override;
    const Texts& texts() const override;
    const Messages& messages() const override;
    Session& session() override;
    SheetState& state() override;
    void guard(data::TZarnADODataSet& dataset) override;
    data::TZarnADODataSet* dsObjectTree() const override;
    data::TZarnADODataSet* dsPost() const override;
    void registerGrid(browse::TZarnDBGrid* grid, const QString& path, int parts) override;
    // These two override the interface's do-nothing defaults, so sheets get the window's layout
    // store.
    std::optional<QString> layoutValue(const QString& path) const override;
    void setLayoutValue(const QString& path, const QString& value) override;
    security::AccessStore* accessStore() const override;
    QString sectionText() const override;
    void showSection(const QString& text) override;
    void setReturnButtons(bool visible) override;
    void showSheet(Sheet* sheet) override;
    Sheet* activeSheet() const override;
    void RefreshLookups() override;
    void addLookup(std::function<void()> refresh) override;
    // Also overrides a default that answers nullptr, handing the lookup to the window.
    Sheet* sheetObject(const char* name) const override;

private:
    TMainForm& form_;
};

}  // namespace app

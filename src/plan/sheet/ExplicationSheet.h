#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "app/Sheet.h"
#include "plan/widgets/ExplicationPanel.h"

namespace plan {

class KindOfElemForm;
class PlanEditor;

// The explication sheet (TabSheetExplication): the plan editor of the current
// object with its element grid, plan, picture panel and element form. The
// editor follows the object tree; Insert asks for a kind, Delete removes the
// current element with its posting, measurements and points.
class ExplicationSheet : public app::Sheet {
    Q_OBJECT
public:
    ExplicationSheet(app::SheetContext& context, QWidget* page);
    ~ExplicationSheet() override;

    void activate() override;
    void deactivate() override;
    data::Dataset* view() const override;
    browse::TZarnDBGrid* grid() const override;
    QWidget* gridPanel() const override;
    QWidget* postSlot() const override;
    data::Dataset* editDataset() const override;
    void Insert() override;
    void Delete() override;
    QStringList layoutPaths() const override;
    void connectionClosing() override;
    void connectionReopened() override {}

    PlanEditor* editor() const { return editor_.get(); }
    ExplicationPanel* panel() const { return panel_; }
    // The new-element dialog; tests put their own choice here.
    std::function<std::optional<int>()> chooseKind;

    // The ellipsis of a measurement's parameter or dimension: to the reference
    // sheet, back with the chosen key into the bookmarked row.
    void jumpToReference(bool dimention);

private:
    void build();
    void ensureBuilt() const;
    void releaseSharedPieces();
    void objectMoved();
    void applyLayout();
    void keepLayout();
    QString path(const QString& below) const;

    std::unique_ptr<PlanEditor> editor_;
    QPointer<ExplicationPanel> panel_;
    QWidget* postSlot_ = nullptr;
    KindOfElemForm* kindForm_ = nullptr;
    std::optional<int> bookmark_;
    bool shown_ = false;
};

std::unique_ptr<app::Sheet> makeExplicationSheet(app::SheetContext& context, QWidget* page);

}  // namespace plan

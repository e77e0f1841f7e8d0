#pragma once

#include <QPointer>
#include <memory>

#include "app/Sheet.h"
#include "data/Bookmark.h"

class QSplitter;

namespace plan {

class ParameterData;

// The reference sheet of parameters and their dimensions (TabSheetParameter):
// the parameters' grid over the dimensions of the current parameter, both
// edited in place. Insert and Delete work on the grid that had the focus last;
// a new row is named and posted at once, a parameter's delete takes its
// dimensions along (the measurements that use them stay).
class ParameterSheet : public app::Sheet {
    Q_OBJECT
public:
    ParameterSheet(app::SheetContext& context, QWidget* page);
    ~ParameterSheet() override;

    void activate() override;
    void deactivate() override;
    data::Dataset* view() const override;
    browse::TZarnDBGrid* grid() const override;
    data::Dataset* editDataset() const override;
    void Insert() override;
    void Delete() override;
    QStringList layoutPaths() const override;
    void connectionClosing() override;
    void connectionReopened() override {}

    ParameterData* data() const { return data_.get(); }
    // Makes the grid's dataset the one Insert and Delete work on.
    void focusGrid(browse::TZarnDBGrid* grid);

    browse::TZarnDBGrid* GridParameter = nullptr;
    browse::TZarnDBGrid* GridDimention = nullptr;
    QWidget* PanelGridParameter = nullptr;
    QWidget* PanelGridDimention = nullptr;

private:
    void build();
    void ensureBuilt() const;
    bool removeCurrent(bool parameter);
    QString heightPath(const QWidget* panel) const;

    std::unique_ptr<ParameterData> data_;
    QPointer<QSplitter> splitter_;
    bool dimentionsCurrent_ = false;
    data::Bookmark bookmark_;
    bool shown_ = false;
};

std::unique_ptr<app::Sheet> makeParameterSheet(app::SheetContext& context, QWidget* page);

}  // namespace plan

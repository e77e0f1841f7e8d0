#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QWidget>

namespace data {
class Dataset;
}
namespace browse {
class TZarnDBGrid;
}

namespace app {

class SheetContext;

// The module behind one page of the page control. The window makes it through the
// factory of its row in the sheet table, shows and hides it, and sends it the record
// commands of the button column; everything a module needs of the window comes
// through its SheetContext. Every call from the window runs inside the window's error
// boundary: a handler may let a database error or a silent refusal travel.
class Sheet : public QObject {
    Q_OBJECT
public:
    Sheet(SheetContext& context, QWidget* page);
    ~Sheet() override;

    QWidget* page() const { return page_; }
    QString name() const;
    SheetContext& context() const { return context_; }

    // Shown: open the datasets and go back to the row kept (or follow the
    // synchronisation). The window has already set the shared pieces.
    virtual void activate() {}
    // Hidden: keep the row, post what is pending, close the datasets.
    virtual void deactivate() {}

    // What the window's shared pieces work on while the sheet is shown.
    virtual data::Dataset* view() const { return nullptr; }         // CurrentView
    virtual browse::TZarnDBGrid* grid() const { return nullptr; }   // CurrentGrid
    virtual QWidget* gridPanel() const { return nullptr; }          // for PanelGridTop
    virtual QWidget* postSlot() const { return nullptr; }           // for PanelPost
    virtual data::Dataset* editDataset() const { return nullptr; }  // Insert and Delete

    // The record commands of the button column.
    virtual void First();
    virtual void Prior();
    virtual void Next();
    virtual void Last();
    virtual void Print() {}
    virtual void Insert();
    virtual void Same() {}
    virtual void Delete();
    virtual bool canSame() const { return false; }
    // btnPersonWork: a part of the current record given out to a performer.
    virtual void GiveWork() {}
    virtual bool canGiveWork() const { return false; }
    // btnDebts: the current person's account lines; btnNewMonth: the timesheet's next month.
    virtual void Debts() {}
    virtual void NewMonth() {}
    // The grid header's show-all box was switched. A sheet that builds its view's
    // statement itself does it here and answers true; false leaves it to the window.
    virtual bool showAllChanged(bool on) {
        (void)on;
        return false;
    }
    // Such a sheet's own show-all state, for the box when the sheet is shown again.
    virtual bool showingAll() const { return false; }
    // Records the current row as the synchronisation key now (the sync button).
    virtual void syncNow() {}

    // The paths of the layout file this sheet keeps (besides its registered grids).
    virtual QStringList layoutPaths() const { return {}; }
    // The database is about to close (backup, restore) / has been opened again.
    virtual void connectionClosing() {}
    virtual void connectionReopened() {}

private:
    SheetContext& context_;
    QPointer<QWidget> page_;
};

}  // namespace app

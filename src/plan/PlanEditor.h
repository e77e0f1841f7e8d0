#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "db/Texts.h"
#include "plan/ExplicElem.h"
#include "plan/ExplicView.h"
#include "plan/Parameters.h"

namespace plan {

// What the picture panel shows for an element.
struct PicturePanelState {
    bool pictureVisible = false;
    QString file;  // to load into the box; empty when none
    bool labelVisible = false;
    QString label;  // the "not found" text, wrapped
};

// The mouse cursor the plan asks for.
enum class PlanCursor { Default, HandPoint, SizeAll };

// The plan editor of the explication sheet, without widgets: the element
// list of the current object kept in step with Explication, ExplicPoints and
// Posts, the mouse and key handling of the plan, and the drawing into an
// off-screen image. The sheet's widgets feed it events and show
// `ImageExplic`; the command-line tool and the tests drive it directly.
//
// Elements are stored through the checked statement executor with bound
// values, each store and each delete in one transaction.
class PlanEditor {
public:
    PlanEditor(db::SqlRunner& runner, const db::Texts& texts);
    ~PlanEditor();
    PlanEditor(const PlanEditor&) = delete;
    PlanEditor& operator=(const PlanEditor&) = delete;

    // --- Datasets of the sheet ---------------------------------------------------
    // The parameters and dimensions the measurements look their names up in.
    ParameterData Params;
    // dsExplicView takes :ID_Object from its master when one is attached (the
    // object tree in the window), else from setObjectId.
    data::TZarnADODataSet dsExplicView;
    data::TZarnADODataSet dsExplication;  // the current element row
    // The element's measurements, with the lookup fields Parameter and Dimention.
    data::TZarnADODataSet dsExplicParam;

    // --- State -----------------------------------------------------------------------
    std::vector<TElem*> ElemList;  // owned, load order = drawing order
    TElem* CurElem = nullptr;
    int GridStep = 10;     // grid and snapping apply only from 2 to 30
    int HitTolerance = 5;  // picking applies only from 2 to 30
    QColor PlanColor = Qt::white;
    QImage PlanBuffer;   // where the elements draw
    QImage ImageExplic;  // the visible plan
    PlanCursor Cursor = PlanCursor::Default;
    int DefaultCurrency = 4;
    // DrawPlan draws only while the sheet is shown and active.
    bool PlanShown = false;
    // The plan panel has the focus: a selection on the plan moves the grid.
    bool PlanHasFocus = false;
    // The element grid has the focus: a row chosen there selects its element.
    bool GridHasFocus = false;

    // The icon of an image-list index (the window's image list; planIcon by default).
    std::function<QImage(int)> Icons;
    // Called after an element's selection was set (the picture panel follows).
    std::function<void(TElem&)> OnElemSelected;

    // --- The sheet's life ----------------------------------------------------------------
    void setObjectId(int objectId);
    int objectId() const { return objectId_; }
    // Opens the three datasets and loads the plan; the row `id` (when given)
    // becomes current and its element selected.
    void showSheet(std::optional<int> id = std::nullopt);
    // Lets the current element go (a changed one is stored), closes the
    // datasets and frees the elements; returns the current row's key.
    std::optional<int> hideSheet();
    // The current object changed: the current element is let go first (a
    // changed one, or a contour being drawn, is stored under the object it was
    // drawn on), then the new object is taken (its rows read again here when
    // the view has no master) and the plan loaded again. Without an ID the
    // same object's plan is reloaded.
    void objectChanged(std::optional<int> newObjectId = std::nullopt);
    // The window closes: no current element, so a changed one is stored.
    void windowClosing() { SetCurElem(nullptr); }
    // The plan area got a new size: new buffers, then a redraw.
    void resizePlan(const QSize& size);

    // --- Operations ----------------------------------------------------------------------
    void DrawPlan();
    void SetCurElem(TElem* elem);
    TElem* FindElem(int id) const;
    void SelectElemByID(int id);
    TElem* ElemAt(int x, int y) const;
    QString UniqueElemName(const QString& base) const;
    void LoadElems();
    void FreeElems();
    // Frees an element never to be stored (its OnDelete takes it off the list).
    void Discard(TElem* elem);
    // The position a click lands on: the nearest grid point, halves to even.
    QPoint Snap(int x, int y) const;

    // --- Input ---------------------------------------------------------------------------
    void ImageExplicMouseDown(int x, int y);
    void ImageExplicMouseMove(int x, int y, bool leftHeld);
    void ImageExplicMouseUp();
    void FormKeyDown(bool escape);
    void GridExplicEnter();
    // The grid moved to another row while it has the focus.
    void GridRowChanged();

    // --- Commands ------------------------------------------------------------------------
    // The Insert command: `kindRow` is the row chosen in the kind dialog, none
    // when it was cancelled. No row is inserted through dsExplication.
    void Insert(std::optional<int> kindRow);
    // The name typed in the element form, saved through dsExplication.
    bool SetElemName(const QString& name);
    // The Delete command on the current row: posting, measurements, points
    // and the row in one transaction, then the element is discarded.
    bool DeleteCurrentRow();

    // --- The element rows' view -----------------------------------------------------
    // Makes ExplicView anew when the dimensions in use have changed (the text
    // differs from the last one made here): the view is dropped and created in
    // one transaction, the open element rows are read again on its fields and
    // the element that was current is found again. False when the text was the
    // same and nothing was done.
    bool RegenerateExplicView();
    std::string ExplicViewText;  // the text of the last view made here
    // The captions of the element rows, set at each open of dsExplicView.
    ExplicCaptions Captions;
    // Around a new view: before it (the grid's layout is saved) and after the
    // rows were opened on its fields (the grid's columns are made again).
    std::function<void()> OnViewRecreating;
    std::function<void()> OnViewRecreated;
    // Called after the element rows were opened (captions set).
    std::function<void()> OnViewOpened;

    // --- The measurements grid -------------------------------------------------------
    // The grid got the focus: the row's parameter is located in dsParameter.
    void ExplicParamEnter();
    // A row starts being edited, or the dimension's drop-down opens: the
    // dimension list offers only the current parameter's dimensions.
    void ExplicParamEditing();
    // A parameter was chosen in the row: its first dimension is taken.
    void ExplicParamParameterChosen();
    // The grid lost the focus: the full dimension list again, the row posted.
    void ExplicParamExit();

    // --- Calculation text -----------------------------------------------------------
    bool calculationEnabled() const { return dsExplication.isActive(); }
    // The button shows greyed while the element has no calculation text.
    bool calculationGreyed() const;
    QString calculationText() const;
    // The calculator closed with OK on `text`: stored when it differs.
    bool SetCalculation(const QString& text);

    // --- Picture panel ---------------------------------------------------------------
    bool ShowImage = true;  // cbShowImage
    // The panel for an element: its picture when it is selected, the box's
    // check is on and the file exists; the "not found" label for a missing file.
    PicturePanelState picturePanel(const TElem& elem) const;
    // ImageClear and ImageView are enabled.
    bool imageActionsEnabled() const;
    // A picture file was chosen for the current element (ImageLoad).
    void ImageLoaded(const QString& file);
    // ImageClear on the current element.
    void ImageCleared();
    // The image viewer closed (ImageView): a changed name counts as a change
    // of the element, to be stored with it.
    void ImageViewed(bool ok, const QString& file);

    // --- Element events ------------------------------------------------------------------
    void FormElemComplete(TElem& elem);
    void FormElemDelete(TElem& elem);
    void FormElemSelected(TElem& elem);

private:
    void attachEvents(TElem& elem);
    TLitShape* newContour();
    bool storeElem(TElem& elem);
    void afterPostRefresh();
    void setupMeasurements();
    void measurementsChanged();
    bool deletingElem_ = false;
    bool gridActive() const { return GridStep >= 2 && GridStep <= 30; }
    bool toleranceActive() const { return HitTolerance >= 2 && HitTolerance <= 30; }
    std::optional<int> currentRowId();

    db::SqlRunner& runner_;
    const db::Texts& texts_;
    int objectId_ = 0;
    bool loading_ = false;
};

}  // namespace plan

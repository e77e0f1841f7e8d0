#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "browse/GridColumn.h"
#include "browse/GridSource.h"

class QPainter;

namespace browse {

class GridHeader;
class GridFooter;
class GridDelegate;
class GridLayoutStore;

enum CellState {
    CellSelected = 0x1,     // the row is among the selected rows
    CellFocused = 0x2,      // the current cell
    CellCurrentRow = 0x4,   // a cell of the current row
    CellGridFocused = 0x8,  // the grid has the keyboard focus
};
Q_DECLARE_FLAGS(CellStates, CellState)

// What the draw hook gets for one cell: it may change the font, the colours, the text
// and the alignment before the grid draws the cell, or draw the cell itself and set
// handled.
struct CellDrawInfo {
    QPainter* painter = nullptr;
    QRect rect;
    const GridColumn* column = nullptr;
    int columnIndex = -1;
    int row = -1;
    CellStates state;
    QFont font;
    QColor textColor;
    QColor background;
    QString text;
    Qt::Alignment alignment;
    bool handled = false;
    const class TZarnDBGrid* grid = nullptr;
    // The raw value of another field of the same row (null when the field is absent).
    QVariant value(const QString& fieldName) const;
};

// Which parts of the column layout the layout store keeps for a grid.
enum LayoutPart {
    LayoutWidths = 0x1,
    LayoutVisibility = 0x2,
    LayoutOrder = 0x4,
    LayoutFrozen = 0x8,
    LayoutAll = 0xF,
};

// The data grid of every sheet: columns bound to the fields of a GridSource, several
// title levels, frozen columns, footer rows, sort marks stepped by title clicks, a
// filter row with a drop-down of distinct values for text columns, several selected
// rows given as bookmarks, owner-drawn cells, the search dialog, export of the selected
// rows and the layout kept by path.
class TZarnDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TZarnDBGrid(QWidget* parent = nullptr);
    ~TZarnDBGrid() override;

    // --- Rows and columns -----------------------------------------------------------
    void setSource(GridSource* source);
    GridSource* source() const { return source_; }

    // Adds a column for a field (also for a field the rows lack: it stays empty and hidden).
    GridColumn* addColumn(const QString& fieldName, const QString& title = QString(),
                          int width = -1);
    // One column per field, titled with the field name, when none are defined.
    void addDefaultColumns();
    void clearColumns();
    // Deletes one column (its field's rows stay; the field is then not shown).
    void removeColumn(GridColumn* column);
    int columnCount() const { return int(columns_.size()); }
    GridColumn* column(int index) const;
    GridColumn* columnByField(const QString& fieldName) const;
    int indexOf(const GridColumn* column) const;
    // The columns in their shown order (visible or not).
    std::vector<GridColumn*> columnsInOrder() const;
    void moveColumn(GridColumn* column, int position);

    int titleLevelCount() const;
    // Without titles the grid starts with its filter row, or with its rows.
    void setTitlesVisible(bool on);
    bool titlesVisible() const { return titlesVisible_; }
    // Lines a column's own title may wrap onto (1 by default).
    void setTitleLines(int n);
    int titleLines() const { return titleLines_; }

    // --- Row heights ----------------------------------------------------------------
    // Each row is as high as its longest text needs, wrapped within its column.
    void setAutoRowHeight(bool on);
    bool autoRowHeight() const { return autoRowHeight_; }

    // --- Column widths --------------------------------------------------------------
    // The visible columns share the grid's width in proportion to their widths, again
    // whenever the grid is resized or a column is shown or hidden: no sideways scrolling.
    void setAutoFitColWidths(bool on);
    bool autoFitColWidths() const { return autoFit_; }

    // --- Frozen columns -------------------------------------------------------------
    // The first n visible columns stay in place while the grid scrolls sideways.
    void setFrozenCols(int n);
    int frozenCols() const { return frozenCols_; }
    bool isFrozen(const GridColumn* column) const;
    int frozenWidth() const;

    // --- Footer ---------------------------------------------------------------------
    void setFooterRowCount(int n);
    int footerRowCount() const { return footerRows_; }
    void setFooterColor(const QColor& c);
    QColor footerColor() const { return footerColor_; }
    // Text of a footer cell as the program sets it; nothing to let the cell show its own.
    std::function<std::optional<QString>(const GridColumn& column, int footerRow)> footerText;
    // The shown text of a footer cell.
    QString footerCellText(int columnIndex, int footerRow) const;
    // The sum of a column over the shown rows (nulls and texts add nothing).
    double columnSum(int columnIndex) const;
    // Recompute sums and repaint (after the program changed what footerText gives).
    void updateFooter();

    // --- Sorting --------------------------------------------------------------------
    // Several columns may carry a mark at once (else a click clears the others).
    void setMultiSort(bool on) { multiSort_ = on; }
    bool multiSort() const { return multiSort_; }
    // Sets a column's mark without sorting; a new mark goes last in the sort order.
    void setSortMarker(GridColumn* column, SortMarker marker);
    void clearSortMarks();
    // The marked columns in the order they were marked.
    std::vector<GridColumn*> sortedColumns() const;
    QString sortExpression() const;
    // Sorts the rows on the client by the marked columns.
    void applySort();
    // The title click: raises titleClicked, steps the mark none, ascending,
    // descending, none, re-sorts and raises sortMarkingChanged.
    void clickTitle(GridColumn* column);

    // --- Filtering ------------------------------------------------------------------
    void setFilterRowVisible(bool on);
    bool filterRowVisible() const { return filterRow_; }
    void setFilterExpression(GridColumn* column, const QString& expression);
    void clearFilters();
    // Narrows the shown rows by every column's expression.
    void applyFilter();
    // The drop-down values of a column's filter cell (built when the column is entered).
    QStringList valueList(const GridColumn* column) const;

    // --- Selection ------------------------------------------------------------------
    void setMultiSelect(bool on);
    bool multiSelect() const { return multiSelect_; }
    std::vector<int> selectedRowNumbers() const;
    std::vector<Bookmark> selectedBookmarks() const;
    void selectBookmarks(const std::vector<Bookmark>& bookmarks);
    void clearSelectedRows();
    bool locate(const Bookmark& bookmark);
    int currentRow() const;
    void setCurrentRow(int row);

    // --- Editing --------------------------------------------------------------------
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }
    // Ctrl+Delete deletes the current row's record (not in a read-only grid); with
    // confirmation on, only after the question is answered yes.
    bool deleteCurrentRow();
    void setConfirmDelete(bool on) { confirmDelete_ = on; }
    bool confirmDelete() const { return confirmDelete_; }
    // Asks the question; a message box with Yes and No unless the program sets its own.
    std::function<bool(const QString& question)> askDelete;

    // --- Focus ----------------------------------------------------------------------
    // The focus is in the grid: its rows, frozen part, a cell editor or a filter cell.
    bool containsFocus() const;
    // The grid a widget is part of (the grid itself, its frozen part, an editor), or
    // null: what "the focused control is a grid" asks of the focus widget.
    static TZarnDBGrid* gridOf(QWidget* widget);

    // --- Clipboard ------------------------------------------------------------------
    // The selected rows (the current cell when no row is selected) as text: the visible
    // columns in their shown order, each cell as shown, a tab between cells and a line
    // break after each row.
    QString selectionText() const;
    // Puts that text on the clipboard (Ctrl+C in the grid).
    void copySelection() const;

    // --- Current column -------------------------------------------------------------
    GridColumn* currentColumn() const;
    void setCurrentColumn(GridColumn* column);

    // --- Drawing --------------------------------------------------------------------
    std::function<void(CellDrawInfo&)> drawColumnCell;
    // The grid's own drawing of a cell as the info says: a hook may call it first, paint
    // over it and set handled.
    void drawCellDefault(const CellDrawInfo& info) const;
    // The cell's text as the grid shows it (display format applied).
    QString cellText(int row, const GridColumn* column) const;

    // --- Texts ----------------------------------------------------------------------
    // The lookup of interface texts by key ("TNS_SEARCH_CAPTION", ...); the grid's own
    // wording is used for a key it gives back unchanged.
    std::function<QString(const QString&)> textLookup;
    QString text(const QString& key) const;

    // --- Search ---------------------------------------------------------------------
    // Opens the search dialog for the current column.
    void showFindDialog();

    // --- Layout store ---------------------------------------------------------------
    // The property paths a grid keeps: path + ".<P>.Columns.<ForAllItems>.Width" etc.
    static QStringList layoutPaths(const QString& gridPath, int parts = LayoutAll);
    void storeLayout(GridLayoutStore& store, const QString& gridPath, int parts = LayoutAll) const;
    void restoreLayout(const GridLayoutStore& store, const QString& gridPath,
                       int parts = LayoutAll);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Internal helpers shared with the header, footer and delegate.
    GridHeader* mainHeader() const { return mainHeader_; }
    QTableView* frozenView() const { return frozenView_; }
    GridColumn* columnAt(int field) const;  // by field index (header logical index)
    int sectionLeft(int field) const;       // x of a column's cell in the grid's viewport
    void headerLayoutChanged();
    // False once the grid is being destroyed.
    std::shared_ptr<const bool> aliveFlag() const { return alive_; }

signals:
    void titleClicked(int columnIndex);
    void sortMarkingChanged();
    void columnEntered(int columnIndex);
    void columnExited(int columnIndex);
    void cellMouseUp(int row, int columnIndex, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void cellDoubleClicked(int row, int columnIndex);
    void currentRowChanged(int row);
    void filterApplied();
    // The focus came into the grid (its rows, frozen part, cell editors or filter cells)
    // from elsewhere, or went from the grid to elsewhere.
    void gridEntered();
    void gridExited();
    // The ellipsis button of a column's cell editor was pressed (or Ctrl+Enter).
    void editButtonClicked(int columnIndex);
    // A lookup column's drop-down is about to open: the list may still be narrowed.
    void lookupDroppedDown(int columnIndex);
    // A row of a lookup column's drop-down was chosen; its key (or its text, for a
    // column of texts) is already in the field.
    void lookupChosen(int columnIndex, const QVariant& key);
    // A delete from the grid failed: the rows' reason.
    void deleteFailed(const QString& reason);

protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class GridColumn;
    void bindColumns();
    void syncFrozen();
    void updateFrozenGeometry();
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onSectionResized(int logical, int oldSize, int newSize);
    void onSectionMoved();
    void onModelChanged();
    void buildValueList(GridColumn* column);
    void updateEditTriggers();
    void mouseUpAt(QAbstractItemView* view, QMouseEvent* e);
    bool handleKey(QKeyEvent* e);
    void onFocusChanged(QWidget* old, QWidget* now);
    bool ownsWidget(const QWidget* w) const;
    void fitColumns();
    void fitRowHeights();

    QPointer<GridSource> source_;  // null once the source is destroyed
    std::vector<std::unique_ptr<GridColumn>> columns_;
    std::vector<GridColumn*> sortOrder_;
    std::vector<GridColumn*> pendingOrder_;  // a restored order waiting for the rows
    QTableView* frozenView_ = nullptr;
    GridHeader* mainHeader_ = nullptr;
    GridHeader* frozenHeader_ = nullptr;
    GridFooter* footer_ = nullptr;
    GridDelegate* delegate_ = nullptr;
    int frozenCols_ = 0;
    int footerRows_ = 0;
    QColor footerColor_;
    bool multiSort_ = false;
    bool multiSelect_ = true;
    bool filterRow_ = false;
    bool readOnly_ = false;
    bool titlesVisible_ = true;
    bool autoFit_ = false;
    bool autoRowHeight_ = false;
    bool confirmDelete_ = true;
    bool fittingRows_ = false;
    int titleLines_ = 1;
    bool fitting_ = false;
    bool syncing_ = false;
    bool inGeometry_ = false;
    int valueListColumn_ = -1;
    QStringList valueList_;
    mutable std::vector<std::optional<double>> sums_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int boundColumnCount_ = -1;  // the model's columns when the columns were last bound
};

}  // namespace browse

Q_DECLARE_OPERATORS_FOR_FLAGS(browse::CellStates)

#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QLabel;
class QSplitter;

namespace browse {

class TZarnDBGrid;

// The table properties dialog: which columns of the shown grid are visible and in
// which order, the grouping columns, the sort columns with their directions and the
// number of frozen columns, applied all at once by Apply. The lists are filled from
// the grid whenever the dialog becomes active; what was not applied is dropped.
class TTablePropForm : public QDialog {
    Q_OBJECT
public:
    explicit TTablePropForm(QWidget* parent = nullptr);
    void setTexts(const std::function<QString(const QString&)>& text);

    // What the dialog works on: the grid, the window's grouping list and the rebuild
    // of the group tree after the grouping changed.
    void setTarget(TZarnDBGrid* grid, QStringList* groupFields, std::function<void()> regroup);

    // Fills the lists from the grid (done whenever the dialog becomes active).
    void fill();
    // Applies the whole dialog to the grid: frozen count, grouping, sort marks (the
    // rows sorted at once), visibility and order of the listed columns.
    void apply();

    QListWidget* ColumnList = nullptr;  // entries carry their column's field name
    QListWidget* FieldList = nullptr;
    QTableWidget* SortList = nullptr;
    QSpinBox* editFix = nullptr;
    QPushButton *btnColumnUp, *btnColumnDown;
    QPushButton *btnGroupRight, *btnGroupAllRight, *btnGroupLeft, *btnGroupAllLeft, *btnGroupUp,
        *btnGroupDown;
    QPushButton *btnSortRight, *btnSortAllRight, *btnSortLeft, *btnSortAllLeft, *btnSortUp,
        *btnSortDown;
    QPushButton *btnApply, *btnClose;

    // The texts of the two directions (TNS_ASC, TNS_DESC).
    QString ascText() const { return asc_; }
    QString descText() const { return desc_; }
    // The sort list's rows: field name and descending.
    QList<QPair<QString, bool>> sortRows() const;

    // The dialog's own layout as the layout file keeps it: its place, size and state,
    // the width of the column list's panel and the height of the grouping area.
    static QStringList layoutPaths();
    QString layoutValue(const QString& path) const;
    void setLayoutValue(const QString& path, const QString& value);

protected:
    bool event(QEvent* e) override;

private:
    void addSortRow(int at, const QString& field, const QString& label, bool descending);
    void swapSortRows(int a, int b);
    bool sortHasKey(const QString& field) const;
    bool groupHas(const QString& field) const;
    void updateSortEnabled();
    void fitDirectionColumn();

    QPointer<TZarnDBGrid> grid_;
    QStringList* groupFields_ = nullptr;
    std::function<void()> regroup_;
    QString asc_ = QStringLiteral("TNS_ASC");
    QString desc_ = QStringLiteral("TNS_DESC");
    QLabel* labGroup_ = nullptr;
    QLabel* labSort_ = nullptr;
    QLabel* labFix_ = nullptr;
    QSplitter* main_ = nullptr;   // column list panel | grouping and sorting
    QSplitter* right_ = nullptr;  // grouping area over sorting area
};

}  // namespace browse

#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace browse {

class TZarnDBGrid;

enum class SortMarker { None, Ascending, Descending };

// What a footer cell of a column shows: nothing, the sum of the column over the
// shown rows, a fixed text, or whatever the footer callback gives.
enum class FooterKind { None, Sum, Text };

struct FooterCell {
    FooterKind kind = FooterKind::None;
    QString text;
};

// A grid column bound to one field of the rows. Width and visibility live in the
// grid's header and are read and set through the grid.
class GridColumn {
public:
    const QString& fieldName() const { return fieldName_; }
    int field() const { return field_; }  // index of the field in the rows, -1 when absent

    // Title levels are separated by "|": "Supply|Sum" draws "Supply" over every
    // neighbouring column whose title starts with the same level.
    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    QStringList titleLevels() const;

    int width() const;
    void setWidth(int width);
    bool isVisible() const;
    void setVisible(bool visible);

    // Zero means: numbers right, everything else left.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment a);
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& pattern);
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    SortMarker sortMarker() const { return sortMarker_; }
    // 1-based position among the marked columns, 0 when not marked.
    int sortIndex() const;

    const QString& filterExpression() const { return filter_; }

    // Footer cells, one per footer row of the grid (missing rows show nothing).
    const FooterCell& footer(int row) const;
    void setFooter(int row, FooterKind kind, const QString& text = QString());

    TZarnDBGrid* grid() const { return grid_; }

private:
    friend class TZarnDBGrid;
    GridColumn(TZarnDBGrid* grid, QString fieldName)
        : grid_(grid), fieldName_(std::move(fieldName)) {}

    TZarnDBGrid* grid_;
    QString fieldName_;
    int field_ = -1;
    int width_ = 80;
    bool visible_ = true;
    QString title_;
    Qt::Alignment alignment_ = {};
    QString displayFormat_;
    bool readOnly_ = false;
    SortMarker sortMarker_ = SortMarker::None;
    QString filter_;
    std::vector<FooterCell> footers_;
};

}  // namespace browse

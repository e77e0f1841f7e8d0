#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

class QAbstractItemModel;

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

// A column that holds a key and shows, in its place, the text of the list row with that
// key; its editor is a drop-down of the list's texts, and the row chosen writes its key
// into the column's field. The list is any item model with one row per choice (a
// dataset's model, for example); its key column is read as the raw value (EditRole),
// its text column as shown (DisplayRole).
// With showsText the column's field holds the shown text itself (a lookup field of a
// dataset, which finds the key from the text): the cell shows it as it is and the row
// chosen writes its text.
struct ColumnLookup {
    QAbstractItemModel* list = nullptr;
    int keyColumn = 0;
    int textColumn = 1;
    bool showsText = false;
};

// A grid column bound to one field of the rows. Width and visibility live in the
// grid's header and are read and set through the grid.
class GridColumn {
public:
    // The width of a column nobody has sized.
    static constexpr int kDefaultWidth = 80;

    const QString& fieldName() const { return fieldName_; }
    int field() const { return field_; }  // index of the field in the rows, -1 when absent

    // Title levels are separated by "|": "Supply|Sum" draws "Supply" over every
    // neighbouring column whose title starts with the same level.
    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    QStringList titleLevels() const;
    // The font and colour of the column's own title; none (an invalid colour) means the
    // grid's: a grouping column's blue underlined title, a day column's red one.
    const std::optional<QFont>& titleFont() const { return titleFont_; }
    void setTitleFont(const std::optional<QFont>& font);
    const QColor& titleColor() const { return titleColor_; }
    void setTitleColor(const QColor& color);

    // The display label of the column's field as the rows give it; the field name when
    // they give none.
    QString displayLabel() const;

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

    // The column shows the lookup's text for its key and edits by a drop-down list.
    const std::optional<ColumnLookup>& lookup() const { return lookup_; }
    void setLookup(const std::optional<ColumnLookup>& lookup);
    // The text of the lookup's list row whose key is the value (empty when none is).
    QString lookupText(const QVariant& key) const;
    // The cell editor carries an ellipsis button (Ctrl+Enter presses it too); a press
    // raises the grid's editButtonClicked.
    bool hasEditButton() const { return editButton_; }
    void setEditButton(bool on) { editButton_ = on; }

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
    int width_ = kDefaultWidth;
    bool visible_ = true;
    QString title_;
    Qt::Alignment alignment_ = {};
    QString displayFormat_;
    bool readOnly_ = false;
    std::optional<QFont> titleFont_;
    QColor titleColor_;
    std::optional<ColumnLookup> lookup_;
    bool editButton_ = false;
    SortMarker sortMarker_ = SortMarker::None;
    QString filter_;
    std::vector<FooterCell> footers_;
};

}  // namespace browse

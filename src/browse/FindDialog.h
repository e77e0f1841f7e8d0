#pragma once

#include <QDialog>

#include "browse/GridSearch.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace browse {

class TZarnDBGrid;

// The grid's search dialog: what, where (the columns, the current one chosen), kind
// (all, down, up), match (any part, whole field, beginning), case and format, with
// "find next" moving the grid to the row found. Texts come from the grid's lookup.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(TZarnDBGrid* grid, QWidget* parent = nullptr);

    SearchOptions options() const;
    void setWhat(const QString& text);
    void setKind(SearchKind kind);
    void setMatch(SearchMatch match);
    void setCaseSensitive(bool on);
    void setUseFormat(bool on);
    // Searches from the grid's current row; false (and the not-found text) when nothing.
    bool findNext();
    QString statusText() const;

private:
    TZarnDBGrid* grid_;
    QComboBox* what_;
    QComboBox* where_;
    QComboBox* kind_;
    QComboBox* match_;
    QCheckBox* case_;
    QCheckBox* format_;
    QPushButton* next_;
    QPushButton* close_;
    QLabel* status_;
};

// The grid's own wording of the search dialog's texts, used where the language file
// has none.
QString defaultSearchText(const QString& key);

}  // namespace browse

/*
 * Builds the grid's search dialog and runs the search from it. Every visible text is first looked
 * up in the grid's language texts. When the grid hands the key back unchanged, defaultSearchText
 * supplies the built-in wording. options() gathers the controls into SearchOptions, and findNext
 * passes them to findRow starting at the grid's current row. On a hit, findNext moves the grid's
 * current cell there. The set methods preset the controls.
 */
#include "browse/FindDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "browse/ZarnDBGrid.h"

namespace browse {

QString defaultSearchText(const QString& key) {
    static const std::map<QString, QString> texts = {
        {"TNS_SEARCH_CAPTION", QString::fromUtf8("Поиск")},
        {"TNS_SEARCH_WHAT", QString::fromUtf8("&Образец:")},
        {"TNS_SEARCH_WHERE", QString::fromUtf8("&Поиск в:")},
        {"TNS_SEARCH_KIND", QString::fromUtf8("Прос&мотр:")},
        {"TNS_SEARCH_KIND_1", QString::fromUtf8("Все")},
        {"TNS_SEARCH_KIND_2", QString::fromUtf8("Вниз")},
        {"TNS_SEARCH_KIND_3", QString::fromUtf8("Вверх")},
        {"TNS_SEARCH_MATCH", QString::fromUtf8("&Совпадение:")},
        {"TNS_SEARCH_MATCH_1", QString::fromUtf8("С любой части поля")},
        {"TNS_SEARCH_MATCH_2", QString::fromUtf8("Поле целиком")},
        {"TNS_SEARCH_MATCH_3", QString::fromUtf8("С начала поля")},
        {"TNS_SEARCH_CASE", QString::fromUtf8("С учетом ре&гистра")},
        {"TNS_SEARCH_FORMAT", QString::fromUtf8("С у&четом формата")},
        {"TNS_SEARCH_NEXT", QString::fromUtf8("На&йти далее")},
        {"TNS_BUTTON_CANCEL", QString::fromUtf8("Закрыть")},
        {"TNS_NOTFOUND", QString::fromUtf8("Не найдено")},
    };
    auto it = texts.find(key);
    // An unknown key comes back as itself, so a missing entry shows its key rather than empty
    // text.
    return it == texts.end() ? key : it->second;
}

FindDialog::FindDialog(TZarnDBGrid* grid, QWidget* parent) : QDialog(parent), grid_(grid) {
    // When grid->text returns the key itself it has no text for it, and the built-in wording is
    // used instead.
    auto t = [grid](const char* key) {
        QString k = QString::fromLatin1(key);
        QString v = grid->text(k);
        return v == k ? defaultSearchText(k) : v;
    };
    setWindowTitle(t("TNS_SEARCH_CAPTION"));
    setObjectName(QStringLiteral("findDialog"));
    what_ = new QComboBox(this);
    what_->setEditable(true);
    where_ = new QComboBox(this);
    int current = grid->indexOf(grid->currentColumn());
    for (GridColumn* c : grid->columnsInOrder()) {
        if (!c->isVisible())
            continue;
        // Each item carries the column's grid index as its data, so hidden columns skipped here do
        // not shift the index options() reads; title levels are joined with spaces.
        where_->addItem(c->titleLevels().join(' '), grid->indexOf(c));
        if (grid->indexOf(c) == current)
            where_->setCurrentIndex(where_->count() - 1);
    }
    kind_ = new QComboBox(this);
    // The item order must follow SearchKind's, because options() and setKind convert between combo
    // position and enum by casting; match_ and SearchMatch are bound the same way.
    kind_->addItems({t("TNS_SEARCH_KIND_1"), t("TNS_SEARCH_KIND_2"), t("TNS_SEARCH_KIND_3")});
    match_ = new QComboBox(this);
    match_->addItems({t("TNS_SEARCH_MATCH_1"), t("TNS_SEARCH_MATCH_2"), t("TNS_SEARCH_MATCH_3")});
    case_ = new QCheckBox(t("TNS_SEARCH_CASE"), this);
    format_ = new QCheckBox(t("TNS_SEARCH_FORMAT"), this);
    format_->setChecked(true);
    next_ = new QPushButton(t("TNS_SEARCH_NEXT"), this);
    next_->setDefault(true);
    close_ = new QPushButton(t("TNS_BUTTON_CANCEL"), this);
    status_ = new QLabel(this);

    auto* form = new QFormLayout;
    auto label = [&](const char* key, QWidget* buddy) {
        auto* l = new QLabel(t(key), this);
        l->setBuddy(buddy);
        form->addRow(l, buddy);
    };
    label("TNS_SEARCH_WHAT", what_);
    label("TNS_SEARCH_WHERE", where_);
    label("TNS_SEARCH_KIND", kind_);
    label("TNS_SEARCH_MATCH", match_);
    form->addRow(case_);
    form->addRow(format_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(next_);
    buttons->addWidget(close_);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    connect(next_, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

SearchOptions FindDialog::options() const {
    SearchOptions o;
    o.what = what_->currentText();
    o.columnIndex = where_->currentData().toInt();
    o.kind = SearchKind(kind_->currentIndex());
    o.match = SearchMatch(match_->currentIndex());
    o.caseSensitive = case_->isChecked();
    o.useFormat = format_->isChecked();
    return o;
}

void FindDialog::setWhat(const QString& text) {
    what_->setEditText(text);
}
void FindDialog::setKind(SearchKind kind) {
    kind_->setCurrentIndex(int(kind));
}
void FindDialog::setMatch(SearchMatch match) {
    match_->setCurrentIndex(int(match));
}
void FindDialog::setCaseSensitive(bool on) {
    case_->setChecked(on);
}
void FindDialog::setUseFormat(bool on) {
    format_->setChecked(on);
}
QString FindDialog::statusText() const {
    return status_->text();
}

bool FindDialog::findNext() {
    SearchOptions o = options();
    // A new, non-empty search text goes to the top of the history list; a text already listed is
    // not added again.
    if (!o.what.isEmpty() && what_->findText(o.what) < 0)
        what_->insertItem(0, o.what);
    std::optional<int> row = findRow(*grid_, o, grid_->currentRow());
    // On a miss the grid's current cell stays where it was and the status label shows the
    // not-found text.
    if (!row) {
        QString k = QStringLiteral("TNS_NOTFOUND");
        QString v = grid_->text(k);
        status_->setText(v == k ? defaultSearchText(k) : v);
        return false;
    }
    status_->clear();
    grid_->setCurrentRow(*row);
    // The column searched becomes the current column, then the view scrolls so the found cell is
    // visible.
    grid_->setCurrentColumn(grid_->column(o.columnIndex));
    grid_->scrollTo(grid_->currentIndex());
    return true;
}

}  // namespace browse

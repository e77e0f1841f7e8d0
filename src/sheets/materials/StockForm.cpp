/*
 * Shared helpers of the supply and consumption sheets. They cover grid columns titled from a
 * StockColumn table, a per-currency Summa footer, form labels, and lookup lists that follow the
 * context's refresh or newly typed entries. They also name a posting after its record and provide
 * RestHintFilter. namePostingAfter, materialRestHintOf and RestHintFilter all read the view's
 * current row, so they follow whatever row the view is on when called.
 */
#include "sheets/materials/StockForm.h"

#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/Materials.h"
#include "db/SqlRunner.h"

namespace sheets {

void addStockColumns(browse::TZarnDBGrid& grid, std::span<const StockColumn> columns) {
    for (const StockColumn& c : columns)
        grid.addColumn(QString::fromLatin1(c.field));
    if (browse::GridColumn* title = grid.columnByField(QStringLiteral("Title")))
        title->setVisible(false);
}

void titleStockColumns(app::SheetContext& context, browse::TZarnDBGrid& grid, data::Dataset& view,
                       std::span<const StockColumn> columns) {
    const app::Texts& t = context.texts();
    for (const StockColumn& c : columns) {
        // An empty key leaves that column's title and the view's label alone; the supply sheet
        // titles Required and Plan itself.
        if (!*c.labelKey)
            continue;
        const QString text = t.text(QString::fromLatin1(c.labelKey));
        view.setDisplayLabel(c.field, text);
        if (browse::GridColumn* col = grid.columnByField(QString::fromLatin1(c.field)))
            col->setTitle(text);
    }
}

void addSumFooter(browse::TZarnDBGrid& grid, data::Dataset& view, const QString& field) {
    grid.setFooterRowCount(1);
    // The footer keeps a reference to the view, which must outlive the grid. Other columns, and
    // Summa while the view is closed, show empty text.
    grid.footerText = [&view, field](const browse::GridColumn& column,
                                     int) -> std::optional<QString> {
        if (column.fieldName() == field && view.isActive())
            return data::CurrencySumText(view, field.toStdString(), 0);
        return QString();
    };
    // Redrawn on every reset of the view's rows, so the total follows each reopen.
    QObject::connect(&view, &data::Dataset::rowsReset, &grid, [g = &grid] { g->updateFooter(); });
}

void setLabelText(QWidget* page, const char* labelName, const QString& text) {
    if (auto* l = page->findChild<QLabel*>(QString::fromLatin1(labelName)))
        l->setText(text);
}

data::TZarnADODataSet* makeListDataset(app::SheetContext& context, QObject* owner, const char* name,
                                       const char* statement) {
    auto* ds = new data::TZarnADODataSet(owner);
    ds->setObjectName(QString::fromLatin1(name));
    ds->setCommandText(statement);
    ds->setFloatDisplayFormat(QStringLiteral("0.##"));
    // QPointer lets the registered refresh skip the dataset once it is deleted; only an open list
    // is reopened, keeping its place.
    QPointer<data::TZarnADODataSet> guard(ds);
    context.addLookup([guard] {
        if (guard && guard->isActive())
            data::ReopenKeepPosition(*guard);
    });
    return ds;
}

void createOnTyping(browse::DBLookupComboBox* box, data::Dataset* list,
                    std::function<std::int64_t(const QString&)> create) {
    QObject::connect(box, &browse::LookupComboBox::notInList, box,
                     [box, list, create = std::move(create)](const QString& text) {
                         browse::guarded([&] {
                             // Blank or whitespace text makes nothing, and a key of 0 or below
                             // means nothing was made. An open list is reopened before selectKey
                             // so the new key is among its rows.
                             if (text.trimmed().isEmpty())
                                 return;
                             const std::int64_t key = create(text);
                             if (key <= 0)
                                 return;
                             if (list->isActive())
                                 data::ReopenKeepPosition(*list);
                             box->selectKey(QVariant::fromValue<qlonglong>(key));
                         });
                     });
}

void namePostingAfter(app::SheetContext& context, data::Dataset& view, const char* field) {
    // Needs a current row with an ID_Post. When the posting dataset shows that posting, the name
    // goes through it, skipped when already equal or when editing cannot start. Otherwise Posts is
    // updated by statement, which needs a runner.
    if (!view.isActive() || view.isEmpty() || view.field("ID_Post").isNull())
        return;
    const jet::Value postId = view.field("ID_Post").value();
    const jet::Value name = view.field(field).value();
    data::TZarnADODataSet* post = context.dsPost();
    if (post && post->isActive() && !post->isEmpty() && post->field("ID_Post").value() == postId) {
        if (post->field("Name_Post").value() == name)
            return;
        if (post->state() == data::State::Browse && !post->edit())
            return;
        post->field("Name_Post").setValue(name);
        post->post();
        return;
    }
    db::SqlRunner* r = context.runner();
    if (!r)
        return;
    r->execChecked("update Posts set Name_Post = :Name_Post where ID_Post = :ID_Post;",
                   {{"Name_Post", name}, {"ID_Post", postId}});
}

QString materialRestHintOf(app::SheetContext& context, data::Dataset& view) {
    db::SqlRunner* r = context.runner();
    if (!r || !view.isActive() || view.isEmpty() || view.field("ID_Material").isNull() ||
        view.field("ID_Object").isNull())
        return QString();
    return db::materialRestHint(*r, context.texts(), view.field("ID_Material").asInteger(),
                                view.field("ID_Object").asInteger(), view.field("Unit").value());
}

RestHintFilter::RestHintFilter(app::SheetContext& context, data::Dataset& view, QObject* parent)
    : QObject(parent), context_(context), view_(view) {}

void RestHintFilter::attach(QWidget* slot) {
    detach();
    // editAmount and all its child widgets are watched, since a tooltip event goes to the widget
    // under the mouse. attach detaches first, so nothing is watched twice.
    QWidget* amount = slot ? slot->findChild<QWidget*>(QStringLiteral("editAmount")) : nullptr;
    if (!amount)
        return;
    watched_ << amount;
    for (QWidget* w : amount->findChildren<QWidget*>())
        watched_ << w;
    for (QWidget* w : watched_)
        w->installEventFilter(this);
}

void RestHintFilter::detach() {
    for (const QPointer<QWidget>& w : watched_)
        if (w)
            w->removeEventFilter(this);
    watched_.clear();
}

// The hint is computed on each tooltip event, so it follows the view's current row. Showing it
// returns true, which keeps the widget's own tooltip away; empty text or a failure lets that one
// show.
bool RestHintFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return false;
    QString text;
    try {
        text = materialRestHintOf(context_, view_);
    } catch (...) {
        return false;  // failures leave the hint as it was
    }
    if (text.isEmpty())
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), text, qobject_cast<QWidget*>(watched));
    return true;
}

}  // namespace sheets

/*
 * One sheet class serves both money paid out and money received, chosen by incoming. That flag
 * picks the view, grid and form names, the person column's title and the default name of a new
 * row, while both kinds are stored in Pays. On insert, the beforePost wrapper stamps Incoming
 * before the shared handler runs. The person list is opened on activation, closed on deactivation
 * and detached when the connection closes. A mouse release over the grid records the selected
 * ID_Pay keys in the shared sheet state.
 */
#include "sheets/money/PaySheet.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/DatasetGridSource.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "sheets/money/MoneyForm.h"

namespace sheets {

namespace {

std::vector<MoneyColumn> columns(bool incoming) {
    // Only the title key of FIO differs between the two kinds.
    return {{"Title", "TNS_KIT"},
            {"Name_Post", "TNS_NAME"},
            {"FIO", incoming ? "TNS_FROM" : "TNS_WHOM"},
            {"Name_PersonStatus", "TNS_STATUS"},
            {"Summa", "TNS_SUM"},
            {"Name_Currency", "TNS_CURRENCY"},
            {"NDate", "TNS_DATE"},
            {"Comments", "TNS_COMMENTS"},
            {"Active", "TNS_ACTIVE"},
            {"Commited", "TNS_COMMITED"}};
}

RecordKind payKind(bool incoming) {
    // With incoming set, the names become dsIncomingView, dsIncoming, PanelGridIncoming,
    // GridIncoming and ScrollBoxIncomingForm; otherwise Pay takes the place of Incoming.
    const QString part = incoming ? QStringLiteral("Incoming") : QStringLiteral("Pay");
    RecordKind k;
    k.viewName = QStringLiteral("ds") + part + QStringLiteral("View");
    k.viewStatement = QStringLiteral("select  *  from ") + part +
                      QStringLiteral("View\r\nwhere ID_Object =:ID_Object and \r\n1=1\r\n;");
    k.editName = QStringLiteral("ds") + part;
    // Both kinds edit the same Pays row by ID_Pay; only the view tells them apart.
    k.editStatement = QStringLiteral("select  *  from Pays\r\nwhere ID_Pay = :ID_Pay;");
    k.table = QStringLiteral("Pays");
    k.keyField = QStringLiteral("ID_Pay");
    // Active is left to the column's default.
    k.postingStatement = QStringLiteral(
        "insert into Posts (Name_Post,Commited,ICurrency,NDate) values "
        "(:Name_Post,true,:ICurrency,Date());");
    k.gridPanelName = QStringLiteral("PanelGrid") + part;
    k.gridName = QStringLiteral("Grid") + part;
    k.formName = QStringLiteral("ScrollBox") + part + QStringLiteral("Form");
    return k;
}

}  // namespace

PaySheet::PaySheet(app::SheetContext& context, QWidget* page, bool incoming)
    : DatasetSheet(context, page, payKind(incoming)), incoming_(incoming) {
    // Made before buildPage, since buildForm hands this list to the person box.
    persons_ = new PersonList(context, this);
    // Called for each new posting, so the name carries the date of that moment and the currency is
    // the session default at that time.
    kindToFill().postingValues = [this] {
        return jet::Params{
            {"Name_Post", jet::Value::text(newName().toStdString())},
            {"ICurrency", jet::Value::integer(this->context().session().DefaultCurrency)}};
    };
    // A new row takes its kind before it is saved (and the current object, by the
    // shared handler).
    data::Dataset::Handler shared = editData()->events.beforePost;
    editData()->events.beforePost = [this, shared](data::Dataset& d) {
        // Only new rows are stamped; an edited row keeps its stored kind.
        if (d.state() == data::State::Insert)
            d.field("Incoming").setAsBoolean(incoming_);
        if (shared)
            shared(d);
    };
    buildPage();
}

QString PaySheet::newName() const {
    const QString key =
        incoming_ ? QStringLiteral("TNS_NEWINCOMING") : QStringLiteral("TNS_NEWPAY");
    return context().texts().text(key) + QLatin1Char(' ') +
           QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void PaySheet::activate() {
    // Guarded, so a failure opening the person list does not stop the base activation.
    browse::guarded([this] { persons_->open(); });
    DatasetSheet::activate();
}

void PaySheet::deactivate() {
    DatasetSheet::deactivate();
    // Only the dataset is closed; its connection and master stay for the next activation.
    persons_->dataset()->close();
}

void PaySheet::connectionClosing() {
    // The list drops its connection and master before the base sheet handles the closing
    // connection.
    persons_->close();
    DatasetSheet::connectionClosing();
}

void PaySheet::addColumns(browse::TZarnDBGrid& grid) {
    addMoneyColumns(grid, columns(incoming_));
    grid.setFooterRowCount(1);
    grid.footerText = [this](const browse::GridColumn& column, int) -> std::optional<QString> {
        // Empty while the view is closed; the other columns always show nothing.
        if (column.fieldName() == QLatin1String("Summa") && viewDataset()->isActive())
            return data::CurrencySumText(*viewDataset(), "Summa", 0);
        return QString();
    };
    connect(viewDataset(), &data::Dataset::rowsReset, &grid, [g = &grid] { g->updateFooter(); });
    connect(&grid, &browse::TZarnDBGrid::cellMouseUp, this,
            [this](int, int, Qt::MouseButton, Qt::KeyboardModifiers) {
                browse::guarded([this] { captureSelection(); });
            });
}

void PaySheet::captureSelection() {
    data::Dataset* v = viewDataset();
    // When the view is closed or empty, any earlier selection stays in the state.
    if (!v->isActive() || v->isEmpty() || !gridSource_)
        return;
    const int key = gridSource_->fieldIndex(QStringLiteral("ID_Pay"));
    std::vector<int> rows = grid_->selectedRowNumbers();
    // With no multi-selection, the current row alone is taken.
    if (rows.empty())
        rows.push_back(grid_->currentRow());
    app::SheetState& st = context().state();
    // Cleared first, so keys from an earlier pick never mix in. Rows whose ID_Pay is missing or
    // null are skipped.
    st.SelectedKeys.clear();
    for (int row : rows) {
        const QVariant id = gridSource_->value(row, key);
        if (id.isValid() && !id.isNull())
            st.SelectedKeys.push_back(id.toInt());
    }
    // Both kinds report Pays, together with the object the sheet shows.
    st.SelectedTable = QStringLiteral("Pays");
    st.SelectedObject = int(currentObject());
}

void PaySheet::buildForm(QWidget* area) {
    FormRows rows(area);
    const bool in = incoming_;
    editName = new browse::DBEdit(area);
    // Name and comments belong to the posting record, while the person belongs to the Pays row.
    editName->bind(postSource(), QStringLiteral("Name_Post"));
    // The object names differ by kind, and setLabels finds the labels by these same names.
    rows.add(editName, in ? "editIncomingName" : "editPayName",
             in ? "labIncomingName" : "labPayName");
    editFIO = new browse::DBLookupComboBox(area);
    editFIO->bind(editSource(), QStringLiteral("IPerson"));
    setUpPersonBox(*editFIO, *persons_, context());
    rows.add(editFIO, in ? "editIncomingFIO" : "editPayFIO", in ? "labIncomingFIO" : "labPayFIO");
    jumpOnEllipsis(context(), editFIO);
    editComments = new browse::DBEdit(area);
    editComments->bind(postSource(), QStringLiteral("Comments"));
    rows.add(editComments, in ? "editIncomingComments" : "editPayComments",
             in ? "labIncomingComments" : "labPayComments");
    rows.finish();
}

void PaySheet::setLabels() {
    const app::Texts& t = context().texts();
    setMoneyTitles(*this, t, columns(incoming_));
    auto label = [this](const char* name, const QString& s) {
        if (auto* l = page()->findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(s);
    };
    const bool in = incoming_;
    label(in ? "labIncomingName" : "labPayName", t.text(QStringLiteral("TNS_NAME")));
    label(in ? "labIncomingFIO" : "labPayFIO",
          t.text(in ? QStringLiteral("TNS_FROM") : QStringLiteral("TNS_WHOM")));
    label(in ? "labIncomingComments" : "labPayComments", t.text(QStringLiteral("TNS_COMMENTS")));
}

void PaySheet::focusFirstField() {
    editFIO->lineEdit()->setFocus(Qt::OtherFocusReason);
}

std::unique_ptr<app::Sheet> makePaySheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<PaySheet>(context, page, false);
}

std::unique_ptr<app::Sheet> makeIncomingSheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<PaySheet>(context, page, true);
}

}  // namespace sheets

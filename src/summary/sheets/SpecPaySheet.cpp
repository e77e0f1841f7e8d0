/*
 * Builds the expenses sheet: three read-only totals and four expense groups. Each group has a
 * percentage bound to the current object-tree row, a choice among three bases, a read-only amount
 * and a button that records that amount. The totals dataset's statement is built from the chosen
 * bases. Changing a base, leaving a percentage box or saving the object row rereads the totals.
 * The bases are kept in the layout store under basePath and applied again on each activate, with
 * applying_ keeping that from storing them back.
 */
#include "summary/sheets/SpecPaySheet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/Messages.h"
#include "app/Session.h"
#include "app/SheetContext.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "browse/ErrorBoundary.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"

namespace summary {

namespace {

// The names of a group's controls: "editAdditionalExpensesPC", "rgAdditionalExpenses"...
QString named(const char* prefix, int group, const char* suffix = "") {
    // group indexes kExpenseGroups without a check; the callers pass 0 to 3.
    return QString::fromLatin1(prefix) + QString::fromLatin1(kExpenseGroups[group].field) +
           QString::fromLatin1(suffix);
}

// The texts of the base buttons with ids 0, 1 and 2, the same for every group.
const char* const kBaseKeys[3] = {"TNS_WORK", "TNS_SUPPLY", "TNS_ALL"};

}  // namespace

SpecPaySheet::SpecPaySheet(app::SheetContext& context, QWidget* page) : Sheet(context, page) {
    dsCommonSumma = new data::TZarnADODataSet(this);
    dsCommonSumma->setObjectName(QStringLiteral("dsCommonSumma"));
    dsCommonSumma->setFloatDisplayFormat(QStringLiteral("0.##"));
    // The first statement is built before build(), when no button group exists yet, so bases()
    // reads every base as 0.
    dsCommonSumma->setCommandText(expensesStatement(bases()));
    context.guard(*dsCommonSumma);
    srcCommonSumma_ = new data::DataSource(dsCommonSumma, this);
    srcObject_ = new data::DataSource(context.dsObjectTree(), this);
    build();
    setLabels();
    // Leaving the area saves the object row.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Only focus leaving a widget inside the scroll area counts. A percentage box losing focus
        // to anything outside that box rebuilds the summary, which also saves the row, and nothing
        // more is done.
        if (!area_ || !old || !area_->isAncestorOf(old))
            return;
        // Leaving a percentage box rebuilds the summary.
        for (const Group& g : groups) {
            if (g.percent && g.percent->isAncestorOf(old) &&
                !(now && g.percent->isAncestorOf(now))) {
                browse::guarded([this] { rebuild(); });
                return;
            }
        }
        // Focus moving within the area saves nothing; the row is posted only when focus leaves the
        // area.
        if (now && area_->isAncestorOf(now))
            return;
        browse::guarded([this] { saveObjectRow(); });
    });
}

SpecPaySheet::~SpecPaySheet() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void SpecPaySheet::build() {
    // The page gets a margin-free layout holding the scroll area. The inner widget is handed to
    // the area last, after all its contents are built.
    auto* outer = new QVBoxLayout(page());
    outer->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(page());
    area_->setObjectName(QStringLiteral("ScrollBoxSpecPay"));
    area_->setWidgetResizable(true);
    outer->addWidget(area_);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("ScrollBoxSpecPayArea"));
    auto* v = new QVBoxLayout(inner);

    auto* sums = new QWidget(inner);
    sums->setObjectName(QStringLiteral("PanelCommonSum"));
    auto* sl = new QHBoxLayout(sums);
    // Each total box is bound read-only to one field of the totals dataset, with its label as
    // buddy.
    auto sumBox = [&](const char* name, const char* field, const char* label) {
        auto* lab = new QLabel(sums);
        lab->setObjectName(QString::fromLatin1(label));
        auto* box = new browse::DBNumberEdit(sums);
        box->setObjectName(QString::fromLatin1(name));
        box->bind(srcCommonSumma_, QString::fromLatin1(field));
        box->setReadOnly(true);
        lab->setBuddy(box);
        sl->addWidget(lab);
        sl->addWidget(box, 1);
        return box;
    };
    DBEditEh1 = sumBox("DBEditEh1", "WorkSum", "labWorkSum");
    DBEditEh2 = sumBox("DBEditEh2", "SupplySum", "labSupplySum");
    DBEditEh3 = sumBox("DBEditEh3", "CommonSum", "labCommonSum");
    v->addWidget(sums);

    for (int i = 0; i < 4; ++i) {
        Group& g = groups[i];
        g.box = new QGroupBox(inner);
        g.box->setObjectName(named("GroupBox", i));
        auto* gl = new QGridLayout(g.box);
        auto* labPc = new QLabel(g.box);
        labPc->setObjectName(named("lab", i, "PC"));
        g.percent = new browse::DBNumberEdit(g.box);
        g.percent->setObjectName(named("edit", i, "PC"));
        // The percentage edits the object row itself through srcObject_. The amount below shows
        // the field of the same name in the totals dataset.
        g.percent->bind(srcObject_, QString::fromLatin1(kExpenseGroups[i].field));
        labPc->setBuddy(g.percent);
        gl->addWidget(labPc, 0, 0);
        gl->addWidget(g.percent, 0, 1);
        g.baseBox = new QWidget(g.box);
        g.baseBox->setObjectName(named("rg", i));
        auto* rl = new QHBoxLayout(g.baseBox);
        rl->setContentsMargins(0, 0, 0, 0);
        g.base = new QButtonGroup(g.baseBox);
        for (int b = 0; b < 3; ++b) {
            auto* r = new QRadioButton(g.baseBox);
            r->setObjectName(named("rg", i) + QString::number(b));
            g.base->addButton(r, b);
            rl->addWidget(r);
        }
        // Base 0 is checked before the idToggled connection below exists, so this stores nothing
        // and rebuilds nothing.
        g.base->button(0)->setChecked(true);
        gl->addWidget(g.baseBox, 0, 2);
        auto* labSum = new QLabel(g.box);
        labSum->setObjectName(named("lab", i));
        g.amount = new browse::DBNumberEdit(g.box);
        g.amount->setObjectName(named("edit", i));
        g.amount->bind(srcCommonSumma_, QString::fromLatin1(kExpenseGroups[i].field));
        g.amount->setReadOnly(true);
        labSum->setBuddy(g.amount);
        gl->addWidget(labSum, 0, 3);
        gl->addWidget(g.amount, 0, 4);
        g.record = new QPushButton(g.box);
        g.record->setObjectName(named("btnSet", i));
        gl->addWidget(g.record, 0, 5);
        gl->setColumnStretch(1, 1);
        gl->setColumnStretch(4, 1);
        // Only a button turning on counts. The choice is stored as its id under the group's layout
        // path and the summary is rebuilt, except while applyStoredBases is setting it.
        connect(g.base, &QButtonGroup::idToggled, this, [this, i](int id, bool on) {
            if (!on || applying_)
                return;
            this->context().setLayoutValue(basePath(i), QString::number(id));
            browse::guarded([this] { rebuild(); });
        });
        connect(g.record, &QPushButton::clicked, this,
                [this, i] { browse::guarded([this, i] { recordGroup(i); }); });
        v->addWidget(g.box);
    }
    v->addStretch(1);
    area_->setWidget(inner);
}

void SpecPaySheet::setLabels() {
    const app::Texts& t = context().texts();
    auto text = [&t](const char* key) { return t.text(QString::fromLatin1(key)); };
    auto label = [this](const QString& name, const QString& s) {
        if (auto* l = page()->findChild<QLabel*>(name))
            l->setText(s);
    };
    label(QStringLiteral("labWorkSum"), text("TNS_WORK"));
    label(QStringLiteral("labSupplySum"), text("TNS_SUPPLY"));
    label(QStringLiteral("labCommonSum"), text("TNS_ALL"));
    for (int i = 0; i < 4; ++i) {
        Group& g = groups[i];
        g.box->setTitle(text(kExpenseGroups[i].captionKey));
        label(named("lab", i, "PC"), text("TNS_SHARE_PC"));
        label(named("lab", i), text("TNS_SUMMARY"));
        for (int b = 0; b < 3; ++b)
            g.base->button(b)->setText(text(kBaseKeys[b]));
        g.record->setText(text("TNS_TO_EXPENSES"));
    }
}

// Each group's path is the "FormPanel.TabSheetSpecPay." prefix followed by its entry, so group is
// taken as 0 to 3. The fourth entry uses the same panel and group box names as the third.
QString SpecPaySheet::basePath(int group) {
    static const char* const paths[4] = {
        "ScrollBoxSpecPay.PanelAdditionalExpenses.GroupBoxAdditionalExpenses."
        "rgAdditionalExpenses.<P>.ItemIndex",
        "ScrollBoxSpecPay.PanelEstimatedProfit.GroupBoxEstimatedProfit.rgEstimatedProfit.<P>."
        "ItemIndex",
        "ScrollBoxSpecPay.PanelIncidentalExpenses.GroupBoxIncidentalExpenses."
        "rgIncidentalExpenses.<P>.ItemIndex",
        "ScrollBoxSpecPay.PanelIncidentalExpenses.GroupBoxIncidentalExpenses.rgGeneralDiscount."
        "<P>.ItemIndex"};
    return QStringLiteral("FormPanel.TabSheetSpecPay.") + QLatin1String(paths[group]);
}

QStringList SpecPaySheet::layoutPaths() const {
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << basePath(i);
    return out;
}

// Example: a group with no checked button gives checkedId -1, which is read as base 0.
ExpenseBases SpecPaySheet::bases() const {
    ExpenseBases out{};
    for (int i = 0; i < 4; ++i) {
        const int id = groups[i].base ? groups[i].base->checkedId() : 0;
        out[i] = static_cast<ExpenseBase>(id < 0 ? 0 : id);
    }
    return out;
}

// A base value with no matching button is ignored.
void SpecPaySheet::setBase(int group, ExpenseBase base) {
    if (QAbstractButton* b = groups[group].base->button(static_cast<int>(base)))
        b->setChecked(true);
}

// A stored value that is not an integer from 0 to 2 is ignored, leaving that group's button as it
// is. applying_ keeps the toggles from writing back or rebuilding.
void SpecPaySheet::applyStoredBases() {
    applying_ = true;
    for (int i = 0; i < 4; ++i) {
        const std::optional<QString> v = context().layoutValue(basePath(i));
        bool ok = false;
        const int id = v ? v->toInt(&ok) : 0;
        if (ok && id >= 0 && id <= 2)
            groups[i].base->button(id)->setChecked(true);
    }
    applying_ = false;
}

data::Dataset* SpecPaySheet::view() const {
    return dsCommonSumma;
}

void SpecPaySheet::activate() {
    // The object source and the totals dataset's master are set from the context's tree on each
    // activation.
    srcObject_->setDataset(context().dsObjectTree());
    dsCommonSumma->setConnection(context().connection());
    dsCommonSumma->setMaster(context().dsObjectTree());
    // The stored bases count from the first showing on.
    applyStoredBases();
    // The statement is built after the stored bases are applied, so the first open matches them.
    dsCommonSumma->setCommandText(expensesStatement(bases()));
    if (!context().connection())
        return;
    try {
        dsCommonSumma->open();
    } catch (...) {
        // The sheet shows what it could open.
    }
    // Saving the object row while the sheet is shown reads the summary again.
    if (data::TZarnADODataSet* tree = context().dsObjectTree())
        treeState_ = connect(tree, &data::Dataset::stateChanged, this, [this](data::State st) {
            if (st == data::State::Browse && dsCommonSumma->isActive())
                data::ReopenKeepPosition(*dsCommonSumma);
        });
}

void SpecPaySheet::deactivate() {
    // Pending edits are posted before the tree listener is dropped, so this post may still reread
    // the summary once.
    browse::guarded([this] { saveObjectRow(); });
    disconnect(treeState_);
    dsCommonSumma->close();
    // The master is cleared only after the close.
    dsCommonSumma->setMaster(nullptr);
}

void SpecPaySheet::saveObjectRow() {
    data::TZarnADODataSet* tree = context().dsObjectTree();
    // Posts only while the tree is being edited.
    if (data::isEditing(tree))
        tree->post();
}

void SpecPaySheet::rebuild() {
    // Saving first means the rebuilt statement and the reread see the posted percentages. A closed
    // dataset is opened only when it has a connection.
    saveObjectRow();
    dsCommonSumma->setCommandText(expensesStatement(bases()));
    if (dsCommonSumma->isActive())
        data::ReopenKeepPosition(*dsCommonSumma);
    else if (dsCommonSumma->connection())
        dsCommonSumma->open();
}

// Asks for confirmation, then records the group's amount as its box shows it, with the session's
// default currency and the current object's ID. Nothing happens without a SQL runner or an open
// tree with a row.
void SpecPaySheet::recordGroup(int group) {
    const app::Texts& t = context().texts();
    if (!context().messages().warningYesNo(t.text(QStringLiteral("TNS_ACCOUNTMINUS"))))
        return;
    db::SqlRunner* r = context().runner();
    data::TZarnADODataSet* tree = context().dsObjectTree();
    if (!r || !tree || !tree->isActive() || tree->isEmpty())
        return;
    recordExpense(*r, t, group, groups[group].amount->lineEdit()->text(),
                  context().session().DefaultCurrency, tree->field("ID").asInteger());
}

std::unique_ptr<app::Sheet> makeSpecPaySheet(app::SheetContext& context, QWidget* page) {
    return std::make_unique<SpecPaySheet>(context, page);
}

}  // namespace summary

/*
 * Edits the general dollar and euro rates, the current object's special rates, the default
 * currency and the shown names of the three currencies. prepare refills every box from the session
 * and texts on each show. apply writes, in order: the rates and default currency into the session,
 * then the layout values, then changed names into the texts and the Currency table, then the
 * object's special rates by posting the object tree. The arrow buttons copy rates between the
 * general boxes and the object's special fields.
 */
#include "sheets/dialogs/CurrencyForm.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "app/Messages.h"
#include "app/Session.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "data/DataSource.h"
#include "data/Dataset.h"
#include "db/SqlRunner.h"
#include "sheets/dialogs/DialogButtons.h"
#include "sheets/rules/Currency.h"

namespace sheets {

namespace {

// The name boxes in the order they are applied: the unit, the dollar, the euro.
struct NameBox {
    int currency;
    const char* key;
};
// The indices 0 to 2 match ceRub, ceDoll and ceEuro and also shownNames_. Reordering this table
// changes which box writes which currency row.
constexpr NameBox kNames[3] = {{kUnit, "TNS_UE"}, {kDollar, "TNS_DOLL"}, {kEuro, "TNS_EURO"}};

}  // namespace

TCurrencyForm::TCurrencyForm(app::Texts& texts, const app::Messages& messages,
                             app::Session& session, db::SqlRunner& runner, QWidget* parent)
    : QDialog(parent),
      texts_(texts),
      messages_(messages),
      session_(session),
      runner_(runner),
      srcObject_(new data::DataSource(this)) {
    setObjectName(QStringLiteral("CurrencyForm"));
    setWindowTitle(texts.text(QStringLiteral("TNS_CURRENCY_COURSE")));
    auto* layout = new QVBoxLayout(this);

    auto* general = new QGroupBox(texts.text(QStringLiteral("TNS_GENERAL_RATES")), this);
    auto* generalForm = new QFormLayout(general);
    editDoll = new QLineEdit(general);
    editDoll->setObjectName(QStringLiteral("editDoll"));
    editEuro = new QLineEdit(general);
    editEuro->setObjectName(QStringLiteral("editEuro"));
    generalForm->addRow(texts.text(QStringLiteral("TNS_DOLL")), editDoll);
    generalForm->addRow(texts.text(QStringLiteral("TNS_EURO")), editEuro);
    layout->addWidget(general);

    auto* arrows = new QHBoxLayout;
    btnDown = new QToolButton(this);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnDown->setArrowType(Qt::DownArrow);
    btnUp = new QToolButton(this);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnUp->setArrowType(Qt::UpArrow);
    arrows->addStretch(1);
    arrows->addWidget(btnDown);
    arrows->addWidget(btnUp);
    arrows->addStretch(1);
    layout->addLayout(arrows);

    groupSpec = new QGroupBox(this);
    groupSpec->setObjectName(QStringLiteral("groupSpec"));
    auto* specForm = new QFormLayout(groupSpec);
    editSpecUSD = new browse::DBNumberEdit(groupSpec);
    editSpecUSD->setObjectName(QStringLiteral("editSpecUSD"));
    editSpecUSD->bind(srcObject_, QStringLiteral("SpecCourseUSD"));
    editSpecEURO = new browse::DBNumberEdit(groupSpec);
    editSpecEURO->setObjectName(QStringLiteral("editSpecEURO"));
    editSpecEURO->bind(srcObject_, QStringLiteral("SpecCourseEURO"));
    specForm->addRow(texts.text(QStringLiteral("TNS_DOLL")), editSpecUSD);
    specForm->addRow(texts.text(QStringLiteral("TNS_EURO")), editSpecEURO);
    layout->addWidget(groupSpec);

    auto* defaults = new QGroupBox(texts.text(QStringLiteral("TNS_DEFAULT_CURRENCY")), this);
    auto* grid = new QGridLayout(defaults);
    auto radio = [&](const char* name, int row) {
        auto* r = new QRadioButton(defaults);
        r->setObjectName(QString::fromLatin1(name));
        grid->addWidget(r, row, 0);
        return r;
    };
    auto nameBox = [&](const char* name, int row) {
        auto* e = new QLineEdit(defaults);
        e->setObjectName(QString::fromLatin1(name));
        grid->addWidget(e, row, 1);
        return e;
    };
    cbRub = radio("cbRub", 0);
    ceRub = nameBox("ceRub", 0);
    cbDoll = radio("cbDoll", 1);
    ceDoll = nameBox("ceDoll", 1);
    cbEuro = radio("cbEuro", 2);
    ceEuro = nameBox("ceEuro", 2);
    layout->addWidget(defaults);

    const DialogButtons bar =
        addDialogButtons(this, layout, texts.text(QStringLiteral("TNS_BUTTON_OK")),
                         texts.text(QStringLiteral("TNS_BUTTON_CLOSE")), false);
    btnOk = bar.ok;
    btnClose = bar.close;

    connect(btnDown, &QToolButton::clicked, this, &TCurrencyForm::copyDown);
    connect(btnUp, &QToolButton::clicked, this, &TCurrencyForm::copyUp);
    connect(btnOk, &QPushButton::clicked, this, [this] { apply(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TCurrencyForm::setRateLayout(RateLayout* layout, RateLayoutPaths paths) {
    layout_ = layout;
    paths_ = std::move(paths);
}

void TCurrencyForm::setObjectTree(data::Dataset* objectTree) {
    objectTree_ = objectTree;
    // The source follows the same dataset, so the special rate boxes show the object tree's
    // current row.
    srcObject_->setDataset(objectTree);
}

void TCurrencyForm::prepare() {
    // Reset on each show, so onNamesChanged fires only for names changed in this opening.
    namesChanged_ = false;
    editDoll->setText(rateText(session_.RateUSD));
    editEuro->setText(rateText(session_.RateEUR));
    QString title;
    // Without an active tree and a current row that has Title, the group caption ends with " : "
    // followed by nothing.
    if (objectTree_ && objectTree_->isActive() && objectTree_->currentRow() >= 0 &&
        objectTree_->hasField("Title")) {
        title = objectTree_->field("Title").asString();
    }
    groupSpec->setTitle(texts_.text(QStringLiteral("TNS_SPEC_CURRENCY")) + QStringLiteral(" : ") +
                        title);
    switch (session_.DefaultCurrency) {
        case kDollar:
            cbDoll->setChecked(true);
            break;
        case kEuro:
            cbEuro->setChecked(true);
            break;
        // Any default other than dollar or euro, including an unknown value, is shown as the unit.
        default:
            cbRub->setChecked(true);
            break;
    }
    QLineEdit* boxes[3] = {ceRub, ceDoll, ceEuro};
    for (int i = 0; i < 3; ++i) {
        // What is shown is remembered, so applyNames can tell which names the user changed.
        shownNames_[i] = texts_.text(QString::fromLatin1(kNames[i].key));
        boxes[i]->setText(shownNames_[i]);
    }
}

void TCurrencyForm::showEvent(QShowEvent* event) {
    // Runs before the dialog appears, so each opening shows the session and texts as they are now.
    prepare();
    QDialog::showEvent(event);
}

void TCurrencyForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnOk->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCurrencyForm::copyDown() {
    // Needs a current object row to write into.
    if (!objectTree_ || !objectTree_->isActive() || objectTree_->currentRow() < 0) {
        return;
    }
    const auto usd = parseRate(editDoll->text());
    const auto eur = parseRate(editEuro->text());
    // A box that does not parse is skipped; if both fail to parse, the row is not put into edit at
    // all.
    if (!usd && !eur) {
        return;
    }
    // The row is put into edit only when browsing. The new values stay unposted until apply posts
    // the tree in its step 4.
    if (objectTree_->state() == data::State::Browse && !objectTree_->edit()) {
        return;
    }
    if (usd) {
        objectTree_->field("SpecCourseUSD").setAsFloat(*usd);
    }
    if (eur) {
        objectTree_->field("SpecCourseEURO").setAsFloat(*eur);
    }
}

void TCurrencyForm::copyUp() {
    // The typed special rates count too.
    editSpecUSD->commit();
    editSpecEURO->commit();
    if (!objectTree_ || !objectTree_->isActive() || objectTree_->currentRow() < 0) {
        return;
    }
    editDoll->setText(rateText(objectTree_->field("SpecCourseUSD").asFloat()));
    editEuro->setText(rateText(objectTree_->field("SpecCourseEURO").asFloat()));
}

bool TCurrencyForm::apply() {
    // 1. The general rates: both must be numbers, or nothing is applied.
    const std::pair<QLineEdit*, const char*> rateBoxes[] = {{editDoll, "TNS_DOLL"},
                                                            {editEuro, "TNS_EURO"}};
    double rates[2] = {0, 0};
    // Example: if the dollar box parses but the euro box does not, an error names the euro and its
    // text, and focus moves to that box with its text selected. Nothing is written, and the dialog
    // stays open.
    for (int i = 0; i < 2; ++i) {
        const auto v = parseRate(rateBoxes[i].first->text());
        if (!v) {
            messages_.error(texts_.format(QStringLiteral("TNS_RATE_NOT_NUMBER"),
                                          {texts_.text(QString::fromLatin1(rateBoxes[i].second)),
                                           rateBoxes[i].first->text()}));
            rateBoxes[i].first->setFocus();
            rateBoxes[i].first->selectAll();
            return false;
        }
        rates[i] = *v;
    }
    try {
        session_.RateUSD = rates[0];
        session_.RateEUR = rates[1];
        // 2. The default currency.
        session_.DefaultCurrency = cbDoll->isChecked()   ? kDollar
                                   : cbEuro->isChecked() ? kEuro
                                                         : kUnit;
        if (layout_) {
            // Kept with "." so that every reader of the layout takes it.
            auto stored = [](const QString& t) {
                // Example: " 92,5 " is stored as "92.5".
                return t.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
            };
            layout_->writeLayoutValue(paths_.usdCaption, stored(editDoll->text()));
            layout_->writeLayoutValue(paths_.eurCaption, stored(editEuro->text()));
            // The tags of the chosen default currency are written next to the captions.
            const CurrencyTags tags = tagsOfCurrency(session_.DefaultCurrency);
            layout_->writeLayoutValue(paths_.usdTag, QString::number(tags.usd));
            layout_->writeLayoutValue(paths_.eurTag, QString::number(tags.eur));
        }
        // 3. The names of the currencies.
        applyNames();
        // 4. The special rates of the object.
        editSpecUSD->commit();
        editSpecEURO->commit();
        // Posts only when the row is in edit or insert, for example after copyDown or a typed
        // special rate.
        if (objectTree_ && objectTree_->isActive() && objectTree_->state() != data::State::Browse &&
            objectTree_->state() != data::State::Inactive) {
            objectTree_->post();
        }
        // 5. Lists that show the names.
        if (namesChanged_ && onNamesChanged) {
            onNamesChanged();
        }
    } catch (const db::AccessRefused&) {
        // A refusal is silent.
    } catch (const std::exception& e) {
        // After an error is shown, the dialog still accepts. Whatever was written before the
        // failure stays written.
        messages_.error(QString::fromUtf8(e.what()));
    }
    accept();
    return true;
}

void TCurrencyForm::applyNames() {
    QLineEdit* boxes[3] = {ceRub, ceDoll, ceEuro};
    for (int i = 0; i < 3; ++i) {
        const QString name = boxes[i]->text();
        // A name that was not changed is skipped, so it causes neither a text write nor a database
        // update.
        if (name == shownNames_[i]) {
            continue;
        }
        texts_.write(QString::fromLatin1(kNames[i].key), name);
        runner_.execChecked(
            "update [Currency] set Name_Currency = :Name_Currency where ID_Currency = "
            ":ID_Currency;",
            {{"Name_Currency", jet::Value::text(name.toStdString())},
             {"ID_Currency", jet::Value::integer(kNames[i].currency)}});
        // The new name becomes the one shown, so a second apply within the same opening does not
        // write it again.
        shownNames_[i] = name;
        namesChanged_ = true;
    }
}

}  // namespace sheets

// The money side of the main window: the posting editor under the shown sheet's grid,
// the rates dialog, the conversion of a sheet's postings and the amount in words.
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "app/MainForm.h"
#include "app/ProgramDatabase.h"
#include "app/Sheet.h"
#include "browse/ErrorBoundary.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "output/words/InWord.h"
#include "sheets/dialogs/CurrencyForm.h"
#include "sheets/dialogs/PostEditor.h"
#include "sheets/rules/ConvertPostings.h"
#include "tree/ObjectTree.h"

namespace app {

namespace {

const QString kAutoSummaPath =
    QStringLiteral("FormPanel.TabSheetWork.PanelPost.ScrollBoxPostForm.cbAutoSumma.<P>.State");

}  // namespace

// The rates dialog writes the rates and the default currency through the window's
// layout store. The rate labels are bound to their paths (the store keeps no value of
// its own for them), so their text and tag are set here directly.
class WindowRateLayout : public sheets::RateLayout {
public:
    explicit WindowRateLayout(TMainForm& form) : form_(form) {}
    void writeLayoutValue(const QString& path, const QString& value) override {
        auto label = [&]() -> QLabel* {
            if (path.startsWith(QLatin1String("labUSD.")))
                return form_.labUSD;
            if (path.startsWith(QLatin1String("labEUR.")))
                return form_.labEUR;
            return nullptr;
        }();
        if (label && path.endsWith(QLatin1String(".Caption"))) {
            label->setText(value);
        } else if (label && path.endsWith(QLatin1String(".Tag"))) {
            label->setProperty("tag", value.toInt());
        } else {
            form_.layoutStore().setValue(path, value);
        }
    }

private:
    TMainForm& form_;
};

sheets::PostEditor* TMainForm::postEditor() const {
    return postEditor_.data();
}

void TMainForm::bindMoneyLayout() {
    // The automatic sum switch outlives the editor, which is made anew with the
    // connection.
    store_.bind(
        kAutoSummaPath,
        [this] {
            if (postEditor_)
                autoSummaChecked_ = postEditor_->cbAutoSumma->isChecked();
            return autoSummaChecked_ ? QStringLiteral("cbChecked") : QStringLiteral("cbUnchecked");
        },
        [this](const QString& v) {
            autoSummaChecked_ = v == QLatin1String("cbChecked");
            if (postEditor_)
                postEditor_->cbAutoSumma->setChecked(autoSummaChecked_);
        });
}

void TMainForm::makeMoneyPieces() {
    db::SqlRunner* runner = database_ ? database_->runner() : nullptr;
    if (!runner)
        return;
    // The editor and the rates dialog hold the statement executor of the connection:
    // a new connection gets new ones.
    dropMoneyPieces();
    delete PanelPost;
    // Parked until the shown sheet takes it under its grid.
    postEditor_ = new sheets::PostEditor(*runner, *texts_, *messages_, session_, parked_);
    postEditor_->setObjectName(QStringLiteral("PanelPost"));
    postEditor_->cbAutoSumma->setChecked(autoSummaChecked_);
    postEditor_->hide();
    PanelPost = postEditor_;
    connect(postEditor_, &sheets::PostEditor::courseRequested, this, &TMainForm::showCourse);

    CurrencyForm = new sheets::TCurrencyForm(*texts_, *messages_, session_, *runner, this);
    if (!rateLayout_)
        rateLayout_ = std::make_unique<WindowRateLayout>(*this);
    CurrencyForm->setRateLayout(rateLayout_.get());
    CurrencyForm->onNamesChanged = [this] {
        if (state_.CurrentView)
            data::ReopenKeepPosition(*state_.CurrentView);
        RefreshLookups();
        if (postEditor_)
            postEditor_->refreshLookups();
    };
    actions.at(QStringLiteral("Course"))->setEnabled(true);
}

void TMainForm::dropMoneyPieces() {
    if (postEditor_) {
        autoSummaChecked_ = postEditor_->cbAutoSumma->isChecked();
        postEditor_->setPostDataset(nullptr);
        // An empty panel stands in until the new editor is made.
        PanelPost = new QWidget(parked_);
        PanelPost->setObjectName(QStringLiteral("PanelPost"));
        PanelPost->hide();
        delete postEditor_.data();
    }
    delete CurrencyForm;
    CurrencyForm = nullptr;
    actions.at(QStringLiteral("Course"))->setEnabled(false);
}

void TMainForm::givePostEditorTheSheet() {
    if (!postEditor_)
        return;
    postEditor_->setPostDataset(dsPost_.get());
    postEditor_->setMasterView(state_.CurrentView);
    postEditor_->setPostViewName(state_.PostViewName);
    postEditor_->setPersonPostViewName(state_.PersonPostViewName);
    postEditor_->setObjectTree(dsObjectTree_.get());
    postEditor_->setPersonList(dsPerson2_.get());
    postEditor_->recordDataset = [this] {
        Sheet* s = activeSheet();
        return s ? s->editDataset() : nullptr;
    };
    postEditor_->paySheetShown = [this] {
        const int p = activePage();
        const QString n = p >= 0 ? FormPanel->widget(p)->objectName() : QString();
        return n == QLatin1String("TabSheetPay") || n == QLatin1String("TabSheetIncoming");
    };
}

void TMainForm::showCourse() {
    if (!CurrencyForm)
        return;
    CurrencyForm->setObjectTree(dsObjectTree_.get());
    if (execDialog)
        execDialog(*CurrencyForm);
    else
        CurrencyForm->exec();
}

QString TMainForm::shownViewName() const {
    Sheet* s = activeSheet();
    data::Dataset* view = s ? s->view() : nullptr;
    if (!view)
        return {};
    return QString::fromStdString(sheets::viewOfStatement(view->commandText()));
}

void TMainForm::updateMoneyCommands() {
    const bool canConvert = !shownViewName().isEmpty() && objectTree_;
    for (const char* n : {"ConvertToUE", "ConvertToDoll", "ConvertToEuro"})
        actions.at(QString::fromLatin1(n))->setEnabled(canConvert);
    if (QMenu* m = menuBar()->findChild<QMenu*>(QStringLiteral("ConvertTo")))
        m->setEnabled(canConvert);
    if (postEditor_)
        postEditor_->updateEnabled();
}

void TMainForm::convertShownSheet(int target) {
    browse::guarded([&] {
        const QString view = shownViewName();
        db::SqlRunner* runner = database_ ? database_->runner() : nullptr;
        if (view.isEmpty() || !runner || !objectTree_ || !state_.CurrentView)
            return;
        const char* key = target == 2   ? "ConvertToDoll"
                          : target == 3 ? "ConvertToEuro"
                                        : "ConvertToUE";
        const QString name = actions.at(QString::fromLatin1(key))->text();
        if (!messages_->warningYesNo(texts_->format(QStringLiteral("TNS_MESSAGE_CONVERT"), {name})))
            return;
        sheets::ConvertResult r;
        {
            browse::WaitCursor wait;
            r = sheets::ConvertTo(*runner, view.toStdString(), objectTree_->currentObjectId(),
                                  target);
        }
        if (r.status == sheets::ConvertResult::Status::RatesMissing) {
            messages_->warning(texts_->text(QStringLiteral("TNS_SPECCOURSE_OUT_OF_RANGE")));
            return;
        }
        if (r.status == sheets::ConvertResult::Status::Done)
            data::ReopenKeepPosition(*state_.CurrentView);
    });
}

void TMainForm::loadAmountInWords() {
    InWord = new words::TInWord(this);
    InWord->setObjectName(QStringLiteral("InWord1"));
    // Without the file beside the program the built-in table serves.
    const QString file = files_.amountInWordsFile();
    if (!QFileInfo::exists(file))
        return;
    try {
        InWord->setFileName(file);
    } catch (const words::InWordError& e) {
        messages_->error(e.message());
    }
}

}  // namespace app

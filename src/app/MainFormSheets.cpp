// The sheets of the main window: their modules, showing and hiding them, the pieces
// they share (posting editor, grid header, posting dataset), the record commands of
// the button column and the error boundary every sheet action runs in.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "app/CatalogJump.h"
#include "app/MainForm.h"
#include "app/ProgramDatabase.h"
#include "app/RecordCommands.h"
#include "app/ReportCommands.h"
#include "app/Sheet.h"
#include "app/SheetHost.h"
#include "app/Sheets.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/Rights.h"
#include "db/SqlRunner.h"
#include "jet/Error.h"

namespace app {

// Builds one module per page, in sheets_ order, so sheetObjects_ shares its indexes with sheets_
// and sheetIndex. A page without a factory gets a null entry to keep them aligned. parked_ is the
// hidden holder for shared pieces that no shown sheet is using.
void TMainForm::buildSheets() {
    host_ = std::make_unique<SheetHost>(*this);
    parked_ = new QWidget(this);
    parked_->setObjectName(QStringLiteral("ParkedPieces"));
    parked_->hide();
    srcMain = new data::DataSource(this);
    srcMain->setObjectName(QStringLiteral("srcMain"));
    for (QWidget* page : sheets_) {
        const SheetInfo* info = sheetInfo(page->objectName().toLatin1().constData());
        // The module is released into a QPointer, which turns null if the module is destroyed.
        std::unique_ptr<Sheet> made = info && info->factory ? info->factory(*host_, page) : nullptr;
        // The page owns its module.
        sheetObjects_.push_back(QPointer<Sheet>(made.release()));
    }
}

Sheet* TMainForm::sheetObject(const char* name) const {
    const int i = sheetIndex(name);
    return i < 0 || i >= int(sheetObjects_.size()) ? nullptr : sheetObjects_[i].data();
}

// Goes by shownPage_ rather than FormPanel's current index. While showPage deactivates the old
// sheet, that sheet is therefore still the active one.
Sheet* TMainForm::activeSheet() const {
    if (shownPage_ < 0 || shownPage_ >= FormPanel->count())
        return nullptr;
    return sheetObject(FormPanel->widget(shownPage_)->objectName().toLatin1().constData());
}

// The order is: access code and curtain, then shared pieces and buttons, then the module's own
// activate or deactivate, then the posting master, then the posting editor, and last the sheet's
// registered activator. Each module call and the activator run in their own guarded call.
void TMainForm::activateSheet(int page, bool on) {
    QWidget* s = FormPanel->widget(page);
    const QByteArray name = s->objectName().toLatin1();
    const SheetInfo* info = sheetInfo(name.constData());
    Sheet* module = sheetObject(name.constData());
    if (on && info && !(info->extraButtons & kKeepsAccessCode)) {
        try {
            // With an open database the code comes from it. Otherwise it is computed from the role
            // and the sheet's tag with an empty third argument. An empty code makes idleUpdate put
            // up the curtain.
            session_.AccessCode = database_ && database_->isOpen()
                                      ? database_->sheetAccessCode(session_.CurrentRole, info->tag)
                                      : QString::fromStdString(db::rights::accessCode(
                                            session_.CurrentRole, info->tag, {}));
        } catch (const std::exception&) {
            session_.AccessCode.clear();  // rights that cannot be read give none
        }
        Shirma->hide();
    }
    if (on && info) {
        placeSharedPieces(page);
        setButtonsFor(page);
        ShownPageIndex = page;
        PageChanged = true;
    }
    if (module) {
        browse::guarded([&] {
            if (on)
                module->activate();
            else
                module->deactivate();
        });
        // The posting follows the shown view's row once the view is open.
        if (on && info && info->postingEditor == Placement::On && dsPost_ && module->view())
            browse::guarded([&] { dsPost_->setMaster(module->view()); });
    }
    if (on) {
        givePostEditorTheSheet();
        browseSheetShown();
    }
    // The activators are registered with setSheetActivator under the page's object name. Each one
    // is called with the on flag for both showing and hiding.
    auto it = activators_.find(s->objectName());
    if (it != activators_.end() && it->second) {
        browse::guarded([&] { it->second(on); });
    }
    updateCommandStates();
    scheduleIdle();
}

// A null target parks the piece hidden under parked_. On a new parent, the piece goes first in a
// box layout and is appended in any other layout. A piece already under the target keeps its place
// and is only shown.
void TMainForm::placeInto(QWidget* piece, QWidget* target) {
    if (!piece)
        return;
    if (!target) {
        piece->hide();
        piece->setParent(parked_);
        return;
    }
    if (piece->parentWidget() != target) {
        piece->setParent(target);
        if (QLayout* l = target->layout()) {
            if (auto* box = qobject_cast<QBoxLayout*>(l))
                box->insertWidget(0, piece);
            else
                l->addWidget(piece);
        }
    }
    piece->show();
}

// Called only from activateSheet, and only when the sheet has an info entry, so info is set here.
void TMainForm::placeSharedPieces(int page) {
    QWidget* s = FormPanel->widget(page);
    const SheetInfo* info = sheetInfo(s->objectName().toLatin1().constData());
    Sheet* module = sheetObject(s->objectName().toLatin1().constData());
    // CurrentView and CurrentGrid: what the grid header, the status line and the
    // browsing commands work on.
    state_.CurrentView = module ? module->view() : nullptr;
    state_.CurrentGrid = module ? module->grid() : nullptr;
    srcMain->setDataset(state_.CurrentView);
    // On puts the editor in the module's post slot or on the page. Off detaches the posting master
    // and parks the editor. Keep detaches the master but leaves the editor where it is. Park moves
    // it under the work sheet.
    switch (info->postingEditor) {
        case Placement::On:
            placeInto(PanelPost, module && module->postSlot() ? module->postSlot() : s);
            break;
        case Placement::Off:
            if (dsPost_)
                dsPost_->setMaster(nullptr);
            placeInto(PanelPost, nullptr);
            break;
        case Placement::Keep:
            if (dsPost_)
                dsPost_->setMaster(nullptr);
            break;
        case Placement::Park: {
            if (dsPost_)
                dsPost_->setMaster(nullptr);
            Sheet* works = sheetObject("TabSheetWork");
            placeInto(PanelPost,
                      works && works->postSlot() ? works->postSlot() : sheet("TabSheetWork"));
            break;
        }
    }
    // For the grid header, Park acts like Off.
    switch (info->gridTop) {
        case Placement::On:
            placeInto(PanelGridTop, module && module->gridPanel() ? module->gridPanel() : s);
            break;
        case Placement::Off:
        case Placement::Park:
            placeInto(PanelGridTop, nullptr);
            break;
        case Placement::Keep:
            break;
    }
    // A placement other than On or Off leaves the previous sheet's view name in place.
    auto setView = [](QString& target, const PostView& v) {
        if (v.placement == Placement::On)
            target = QString::fromLatin1(v.name);
        else if (v.placement == Placement::Off)
            target.clear();
    };
    setView(state_.PostViewName, info->postView);
    setView(state_.PersonPostViewName, info->personPostView);
}

void TMainForm::setButtonsFor(int page) {
    if (const SheetInfo* info =
            sheetInfo(FormPanel->widget(page)->objectName().toLatin1().constData()))
        commands_->showButtonsOf(*info);
    // A pending jump to a catalogue ends when another sheet is shown.
    if (state_.ReturnEntry.pending() && state_.ReturnEntry.CatalogSheet != sheetObjects_[page])
        state_.ReturnEntry.clear();
    // Cleared so the next idle pass restacks the column for this sheet's buttons.
    ButtonsLaidOut = false;
    updateCommandStates();
}

void TMainForm::wireRecordCommands() {
    // Record commands get the active sheet through a getter, so they always act on the sheet shown
    // at the moment of use.
    commands_ = new RecordCommands(buttons, this, [this] { return activeSheet(); });
    connect(buttons.at(QStringLiteral("btnBackToEntry")), &QToolButton::clicked, this, [this] {
        // The focus is captured before the guarded call, so it is the widget that had the focus at
        // the click.
        QWidget* focus = QApplication::focusWidget();
        browse::guarded([&] { backToEntry(*host_, focus); });
    });
    connect(buttons.at(QStringLiteral("btnBackTo")), &QToolButton::clicked, this,
            [this] { browse::guarded([&] { backTo(*host_); }); });
    // Switching sync on syncs the active sheet at once; switching it off only stores the state.
    connect(btnSyncTables, &QAction::toggled, this, [this](bool on) {
        state_.syncOn = on;
        if (Sheet* s = activeSheet(); on && s)
            browse::guarded([s] { s->syncNow(); });
    });
}

void TMainForm::updateCommandStates() {
    if (commands_)
        commands_->update();
    if (reports_)
        reports_->update();
}

// Checks the letter against the current access code. The no-access message appears only when the
// decision asks for it, and the caller gets the allowance.
bool TMainForm::decideAccess(char letter) {
    const auto d = db::rights::decide(session_.AccessCode.toStdString(), letter);
    if (!d.allow && d.showNoAccess)
        messages_->error(texts_->text(QStringLiteral("TNS_NO_ACCESS")));
    return d.allow;
}

// The error is rethrown to sort it by type. The two silent kinds come before std::exception, so
// they are caught first if they derive from it. Anything that is not a std::exception gets the
// generic text.
void TMainForm::showFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const data::Abort&) {
        // A refusal: silent.
    } catch (const db::AccessRefused&) {
        // A statement the rights refused: silent too.
    } catch (const std::exception& e) {
        messages_->error(QString::fromUtf8(e.what()));
    } catch (...) {
        messages_->error(texts_->text(QStringLiteral("TNS_ERROR")));
    }
}

void TMainForm::openPostDataset() {
    // Dropped first, so with no connection there is no posting dataset at all. The one-row query
    // is tied to the shown view by activateSheet through setMaster.
    dsPost_.reset();
    if (!database_ || !database_->connection())
        return;
    dsPost_ = std::make_unique<data::TZarnADODataSet>();
    dsPost_->setObjectName(QStringLiteral("dsPost"));
    dsPost_->setConnection(database_->connection());
    dsPost_->setCommandText("select * from Posts where ID_Post = :ID_Post;");
    dsPost_->setUpdateTable("Posts");
    dsPost_->setFloatDisplayFormat(QStringLiteral("0.##"));
    host_->guard(*dsPost_);
    browse::guarded([this] { dsPost_->open(); });
    openPersonList();
}

void TMainForm::openPersonList() {
    dsPerson2_.reset();
    // Needs the object tree as its master: persons follow the tree's current row through ID to
    // ID_Object.
    if (!database_ || !database_->connection() || !dsObjectTree_)
        return;
    // The persons of the current object: the posting editor's person choice.
    dsPerson2_ = std::make_unique<data::TZarnADODataSet>();
    dsPerson2_->setObjectName(QStringLiteral("dsPerson2"));
    dsPerson2_->setConnection(database_->connection());
    dsPerson2_->setCommandText("select  *  from PersonView\r\nwhere\r\n1=1\r\n\r\n");
    dsPerson2_->setMasterFields("ID");
    dsPerson2_->setDetailFields("ID_Object");
    dsPerson2_->setMaster(dsObjectTree_.get());
    host_->guard(*dsPerson2_);
    browse::guarded([this] { dsPerson2_->open(); });
}

// Each dataset is reopened keeping its row, and each registered lookup refresh runs in its own
// guarded call, so one failure does not skip the rest.
void TMainForm::RefreshLookups() {
    if (dsPost_)
        data::ReopenKeepPosition(*dsPost_);
    if (dsPerson2_)
        data::ReopenKeepPosition(*dsPerson2_);
    for (const auto& refresh : lookups_)
        browse::guarded(refresh);
}

// Calls the security sheet's slot by name. Nothing happens when that module does not exist.
void TMainForm::btnSecurityApplyClick() {
    if (Sheet* s = sheetObject("TabSheetSecurity"))
        browse::guarded([s] { QMetaObject::invokeMethod(s, "btnSecurityApplyClick"); });
}

}  // namespace app

// Start-up, show, first paint, login, backup and restore, and closing of the main window.
#include <numeric>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <QToolBar>
#include "app/AboutForm.h"
#include "app/DatabaseCopy.h"
#include "app/FileDialogs.h"
#include "app/GridLayouts.h"
#include "app/MainForm.h"
#include "app/NotesPanel.h"
#include "app/ProgramDatabase.h"
#include "app/RestoreChoice.h"
#include "app/Sheet.h"
#include "app/SheetHost.h"
#include "app/Sheets.h"
#include "app/SplitterSizes.h"
#include "app/TreeCommands.h"
#include "browse/ErrorBoundary.h"
#include "browse/GridTopPanel.h"
#include "data/ZarnADODataSet.h"
#include "db/Rights.h"
#include "security/Login.h"
#include "security/PasswordDlg.h"
#include "tree/CopyOrMoveForm.h"
#include "tree/CopyToNode.h"
#include "tree/ObjectTree.h"
#include "tree/TmsDBTreeView.h"
#include "tree/TreeMessages.h"

namespace app {

namespace {

// The tree's questions and warnings go through the window's skinned boxes.
class WindowTreeMessages : public tree::TreeMessages {
public:
    explicit WindowTreeMessages(const Messages& m) : m_(m) {}
    void warning(const QString& text) override { m_.warning(text); }
    void error(const QString& text) override { m_.error(text); }
    bool question(const QString& text) override { return m_.question(text); }

private:
    const Messages& m_;
};

}  // namespace

void TMainForm::openObjectTree() {
    if (!database_ || !database_->connection() || !database_->runner()) {
        return;
    }
    if (!treeMessages_) {
        treeMessages_ = std::make_unique<WindowTreeMessages>(*messages_);
    }
    dsObjectTree_ = std::make_unique<data::TZarnADODataSet>();
    dsObjectTree_->setObjectName(QStringLiteral("dsObjectTree"));
    tree::ObjectTree::configureDataset(*dsObjectTree_, database_->connection());
    // The grid header's path box follows the object chosen in the tree.
    auto showObjectPath = [this] {
        if (!gridTop_ || gridTop_->cbShowAll->isChecked() || !dsObjectTree_->isActive() ||
            dsObjectTree_->isEmpty())
            return;
        gridTop_->showPath(dsObjectTree_->field("Path").asString(), false);
    };
    connect(dsObjectTree_.get(), &data::Dataset::currentChanged, this, showObjectPath);
    connect(dsObjectTree_.get(), &data::Dataset::rowChanged, this, showObjectPath);
    objectTree_ = std::make_unique<tree::ObjectTree>(*database_->runner(), *texts_, *treeMessages_,
                                                     *dsObjectTree_, *ComplectTree);
    objectTree_->hooks.currentRole = [this] { return session_.CurrentRole; };
    placeTreeCommands(
        *objectTree_,
        PanelComplectTree->findChild<QToolBar*>(QStringLiteral("ToolBarComplectTree")),
        menuBar()->findChild<QMenu*>(QStringLiteral("Edit1")), style());
    makeCopyToNode();
    if (started_) {
        attachRights();
    }
    ComplectTree->setFont(font());
    objectTree_->start();
    openPostDataset();
    makeMoneyPieces();
}

void TMainForm::closeObjectTree() {
    if (ComplectTree && ComplectTree->Active()) {
        ComplectTree->Close();
    }
    copyToNode_.reset();
    objectTree_.reset();
    if (dsObjectTree_) {
        dsObjectTree_->close();
    }
    dsObjectTree_.reset();
}

void TMainForm::attachRights() {
    // Every guarded dataset and the statement executor ask the rights of the shown sheet.
    database_->setAccessCheck([this](char letter) { return decideAccess(letter); });
    if (dsObjectTree_)
        host_->guard(*dsObjectTree_);
    if (dsPost_)
        host_->guard(*dsPost_);
}

void TMainForm::buildStoredPaths() {
    QStringList sheetPaths;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const QByteArray name = sheets_[i]->objectName().toLatin1();
        sheetPaths << (sheetObjects_[i] ? sheetObjects_[i]->layoutPaths()
                                        : sheetLayoutPaths(name.constData()));
    }
    bindWindowLayout(store_, *this, sheetPaths);
    bindMoneyLayout();
}

void TMainForm::buildSkinsMenu() {
    skins_.setFolder(files_.skinsFolder());
    skinGroup_ = new QActionGroup(this);
    skinGroup_->setExclusive(true);
    // Each name is inserted at the top, so the menu lists them in reverse order.
    for (const QString& name : skins_.names()) {
        auto* a = new QAction(name, this);
        a->setObjectName(QStringLiteral("Skin_") + name);
        a->setCheckable(true);
        skinGroup_->addAction(a);
        QAction* first = SkinsMenu->actions().value(0, nullptr);
        SkinsMenu->insertAction(first, a);
        connect(a, &QAction::triggered, this, [this, a] {
            if (skins_.changing() || skins_.current() == a->text()) {
                a->setChecked(true);
                return;
            }
            chooseSkin(a->text());
        });
    }
    SkinsMenu->setEnabled(!skins_.names().isEmpty());
    const QString initial = skins_.initialSkin();
    if (!initial.isEmpty()) {
        chooseSkin(initial);
    }
}

void TMainForm::chooseSkin(const QString& name) {
    if (!skins_.apply(name)) {
        return;
    }
    for (QAction* a : SkinsMenu->actions()) {
        if (a->text() == name) {
            a->setChecked(true);
        }
    }
    Label1->setText(name);
}

void TMainForm::applyStoredSkin() {
    if (skins_.changing()) {
        return;
    }
    if (skins_.current() == Label1->text()) {
        return;
    }
    if (skins_.has(Label1->text())) {
        chooseSkin(Label1->text());
        return;
    }
    Label1->setText(QString::fromLatin1(SkinManager::kDefaultSkin));
    if (skins_.has(Label1->text())) {
        chooseSkin(Label1->text());
    }
}

bool TMainForm::startUp() {
    // 1, 2: built-in rates and the files.
    session_.RateUSD = 25.4;
    session_.RateEUR = 37.5;
    session_.CurrentUserName = QStringLiteral("-");
    // 3. skins
    buildSkinsMenu();
    // 4. the stored properties
    buildStoredPaths();
    // 5. language
    LanguageName = texts_->languageName();
    // 8, 9. login state and caption
    ProgramVersion = programVersion();
    caption_ = texts_->text(QStringLiteral("TNS_PROGNAME")) + QStringLiteral(" v") + ProgramVersion;
    setWindowTitle(caption_);
    // 10. every right for the rest of the start-up
    session_.AccessCode = QStringLiteral("READ");
    // 11, 12. the first touch of the database: its version, and the upgrade.
    if (!database_) {
        messages_->error(QStringLiteral("No database"));
        return false;
    }
    try {
        StoredVersion = database_->openAndUpgrade(
            ProgramVersion, [this](const QString& notice) { messages_->info(notice); });
    } catch (const std::exception& e) {
        messages_->error(QString::fromUtf8(e.what()));
        return false;
    }
    // 13. the object tree (the lookup lists and the plan editor are opened by their
    //     own modules when they are built)
    try {
        openObjectTree();
    } catch (const std::exception& e) {
        messages_->error(QString::fromUtf8(e.what()));
    }
    // 14. texts
    setTexts();
    // 15. the button column
    LayoutButtons();
    // 16, 17. section nodes and their View menu items
    buildSectionActions();
    // 18. the first section
    TreeViewTab->setCurrentItem(TreeViewTab->topLevelItem(0));
    ShowSection(texts_->text(QStringLiteral("TNS_WORKS")));
    // 19. help contexts of the controls on the sheets
    for (QWidget* s : sheets_) {
        for (QWidget* c : s->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            c->setProperty("helpContext", s->property("helpContext"));
        }
    }
    // 21. clean-up of orphans
    try {
        database_->cleanUpOrphans();
    } catch (const std::exception& e) {
        messages_->error(QString::fromUtf8(e.what()));
    }
    // 22. the notes
    QString notesError;
    if (!Notes->load(files_.notesFile(), &notesError)) {
        messages_->error(notesError);
    }
    // 23, 24. the curtain text; rights from now on
    Shirma->setText(texts_->text(QStringLiteral("TNS_NO_ACCESS")));
    session_.CurrentRole = -1;
    attachRights();
    session_.AccessCode = QStringLiteral("R");
    // 20, 25: the report list and the chart selectors are set up by their modules.
    // 26. the amount in words
    loadAmountInWords();
    started_ = true;
    return true;
}

void TMainForm::fitSectionTree() {
    // Without a stored layout the section tree gets just the height of its nodes; the
    // object tree takes what the other panels leave.
    QTreeWidgetItem* last = TreeViewTab->topLevelItem(TreeViewTab->topLevelItemCount() - 1);
    if (!last) {
        return;
    }
    // The rows as the skin draws them (their padding may have changed since the last layout).
    TreeViewTab->doItemsLayout();
    const int need = TreeViewTab->visualItemRect(last).bottom() + 2 * TreeViewTab->frameWidth() + 6;
    QList<int> sizes = LeftSplitter->sizes();
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    if (sizes.size() != 4 || need <= 20 || total < need + 300) {
        return;
    }
    const int group = PanelGroupTree->isHidden() ? 0 : 110;
    const int notes = PanelBrowser->isHidden() ? 0 : 150;
    LeftSplitter->setSizes({total - need - group - notes, need, group, notes});
}

void TMainForm::loadLayout() {
    if (store_.load(files_.layoutFile())) {
        SplitterSizes::of(LeftSplitter)->apply();
        gridLayouts_->restoreAll();
    }
    updateToggleChecks();
    readRates();
    LayoutButtons();
}

void TMainForm::readRates() {
    bool ok = false;
    const double usd = labUSD->text().toDouble(&ok);
    if (ok) {
        session_.RateUSD = usd;
    }
    const double eur = labEUR->text().toDouble(&ok);
    if (ok) {
        session_.RateEUR = eur;
    }
    if (labUSD->property("tag").toInt() > 0) {
        session_.DefaultCurrency = 2;
    } else if (labEUR->property("tag").toInt() > 0) {
        session_.DefaultCurrency = 3;
    } else {
        session_.DefaultCurrency = 4;
    }
}

bool TMainForm::saveLayout() {
    // The posting editor is put back on the works sheet so its stored path resolves.
    if (PanelPost && sheet("TabSheetWork")) {
        PanelPost->setParent(sheet("TabSheetWork"));
    }
    layoutWritten_ = store_.save(files_.layoutFile());
    return layoutWritten_;
}

void TMainForm::showEvent(QShowEvent* e) {
    // The window system's own show events (a restore from the task bar) are not a show
    // of the window: the user's changes since are kept.
    if (started_ && !e->spontaneous()) {
        loadLayout();
    }
    QMainWindow::showEvent(e);
}

void TMainForm::paintEvent(QPaintEvent* e) {
    QMainWindow::paintEvent(e);
    if (!started_ || firstPaintDone_) {
        return;
    }
    const bool stored = store_.load(files_.layoutFile());
    if (stored) {
        // The window has its size now: the left column's panels get theirs.
        SplitterSizes::of(LeftSplitter)->apply();
        gridLayouts_->restoreAll();
    } else {
        fitSectionTree();
    }
    updateToggleChecks();
    readRates();
    if (!skins_.changing()) {
        applyStoredSkin();
    }
    firstPaintDone_ = true;
    scheduleIdle();
}

bool TMainForm::Login() {
    loginDone_ = true;
    session_.CurrentUserName = QStringLiteral("--");
    session_.CurrentRole = 0;
    session_.AccessCode = QStringLiteral("READ");
    if (!database_) {
        return true;
    }
    security::LoginResult r;
    try {
        r = security::runLogin(*database_, [this]() -> std::optional<security::Credentials> {
            auto c = askCredentials ? askCredentials() : std::nullopt;
            if (!c) {
                return std::nullopt;
            }
            return security::Credentials{c->first, c->second};
        });
    } catch (const std::exception& e) {
        messages_->error(QString::fromUtf8(e.what()));
        return false;
    }
    session_.CurrentRole = r.role;
    switch (r.outcome) {
        case security::LoginOutcome::NoAdministrator:
            session_.AccessCode = QStringLiteral("READ");
            return true;
        case security::LoginOutcome::Cancelled:
            return false;
        case security::LoginOutcome::NoUser:
            messages_->warning(texts_->text(QStringLiteral("TNS_NO_USER")));
            return false;
        case security::LoginOutcome::NoRole:
            session_.CurrentUserName = r.userName;
            messages_->error(texts_->text(QStringLiteral("TNS_NO_ROLE")));
            return false;
        case security::LoginOutcome::Administrator:
            session_.CurrentUserName = texts_->text(QStringLiteral("TNS_ADMIN"));
            break;
        case security::LoginOutcome::User:
            session_.CurrentUserName = r.userName;
            break;
    }
    updateCaption();
    // The shown sheet recomputes its rights with the new role.
    const int page = activePage();
    if (page >= 0) {
        activateSheet(page, false);
        activateSheet(page, true);
    }
    return true;
}

void TMainForm::updateCaption() {
    setWindowTitle(caption_ + QStringLiteral(" (") + texts_->text(QStringLiteral("TNS_USER_LOW")) +
                   QLatin1Char(' ') + session_.CurrentUserName + QLatin1Char(')'));
}

void TMainForm::HelpAbout() {
    AboutForm->setTexts(
        texts_->text(QStringLiteral("TNS_ABOUT_CAPTION")),
        texts_->text(QStringLiteral("TNS_VERSION")) + QLatin1Char(' ') + ProgramVersion,
        texts_->text(QStringLiteral("TNS_CORP")),
        texts_->text(QStringLiteral("TNS_USER")) + QStringLiteral(": ") + session_.CurrentUserName);
    AboutForm->exec();
}

QString TMainForm::dialogFolder(const QString& fileName) const {
    const QFileInfo fi(fileName);
    return fi.isAbsolute() ? fileName : files_.folder + fileName;
}

void TMainForm::Backup() {
    if (SaveDialogBackupFileName.isEmpty()) {
        SaveDialogBackupFileName = files_.defaultBackupName();
    }
    const QString proposed = dialogFolder(SaveDialogBackupFileName);
    const QString chosen =
        askBackupFile
            ? askBackupFile(proposed)
            : askDatabaseFile(this, texts_->text(QStringLiteral("TNS_BACKUP_DB")), proposed, true);
    if (chosen.isEmpty()) {
        return;
    }
    QString target = chosen;
    if (QFileInfo(target).suffix().isEmpty()) {
        target += QStringLiteral(".mdb");
    }
    SaveDialogBackupFileName = target;
    copyWithDatabaseClosed(files_.database(), target);
}

void TMainForm::RestoreDB() {
    // The copy made last is offered, never the live database.
    const QString proposed =
        restoreProposal(files_, SaveDialogBackupFileName, OpenDialogBackupFileName);
    const QString chosen =
        askRestoreFile ? askRestoreFile(proposed)
                       : askDatabaseFile(this, texts_->text(QStringLiteral("TNS_RESTORE_DB")),
                                         proposed, false);
    if (chosen.isEmpty()) {
        return;
    }
    if (sameFile(chosen, files_.database())) {
        messages_->error(texts_->text(QStringLiteral("TNS_RESTORE_SAME_FILE")));
        return;
    }
    OpenDialogBackupFileName = chosen;
    // The whole database is replaced: asked first, naming the copy and its date. A
    // file that is not there goes straight to the copy, which reports it.
    if (QFileInfo(chosen).isFile() && !messages_->question(restoreQuestion(*texts_, chosen))) {
        return;
    }
    copyWithDatabaseClosed(chosen, files_.database());
}

bool TMainForm::copyWithDatabaseClosed(const QString& source, const QString& destination) {
    const int page = shownPage_;
    CopyResult r;
    QString error;
    {
        browse::WaitCursor wait;
        // Hide the active sheet (its data are saved and closed), then close the
        // connection.
        if (page >= 0) {
            activateSheet(page, false);
        }
        for (const QPointer<Sheet>& s : sheetObjects_) {
            if (s)
                s->connectionClosing();
        }
        dropMoneyPieces();
        dsPerson2_.reset();
        dsPost_.reset();
        closeObjectTree();
        if (database_) {
            database_->close();
        }
        r = copyDatabaseFile(source, destination, &error);
    }
    if (r == CopyResult::Copied) {
        messages_->info(texts_->text(QStringLiteral("TNS_QUERY_COMPLETED")));
    } else if (r == CopyResult::SourceUnreadable) {
        messages_->error(texts_->format(QStringLiteral("TNS_UNABLE_TO_OPEN_DATABASE"), {source}));
    } else {
        messages_->error(error);
    }
    // Whether the copy succeeded or not: everything is opened again.
    if (database_) {
        try {
            database_->reopen();
            openObjectTree();
            for (const QPointer<Sheet>& s : sheetObjects_) {
                if (s)
                    s->connectionReopened();
            }
        } catch (const std::exception& e) {
            messages_->error(QString::fromUtf8(e.what()));
        }
    }
    if (page >= 0) {
        activateSheet(page, true);
    }
    return r == CopyResult::Copied;
}

bool TMainForm::backupReminder() {
    const QString text = texts_->text(QStringLiteral("TNS_BACKUP_REMAINIG"));
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    const qsizetype at = hash < 0 ? 0 : hash + 1;
    const QChar c = at < text.size() ? text[at] : QChar();
    const int days = c.isDigit() ? c.digitValue() : 6;
    if (SaveDialogBackupFileName.isEmpty()) {
        return false;
    }
    const QFileInfo fi(dialogFolder(SaveDialogBackupFileName));
    // A remembered copy that is gone counts as very old: the reminder is shown.
    const qint64 age =
        fi.exists() ? fi.lastModified().daysTo(QDateTime::currentDateTime()) : days + 1;
    if (age <= days) {
        return false;
    }
    QString shown = text;
    if (hash >= 0 && c.isDigit()) {
        shown.remove(hash, 1);  // "#6" reads as "6"
    }
    if (messages_->warningYesNo(shown)) {
        Backup();
    }
    return true;
}

void TMainForm::closeEvent(QCloseEvent* e) {
    if (!started_) {
        e->accept();
        return;
    }
    closing_ = true;
    // 1. layout; 2. the active sheet saves and closes; 3. backup reminder; 4. notes.
    saveLayout();
    if (shownPage_ >= 0) {
        activateSheet(shownPage_, false);
        shownPage_ = -1;
    }
    if (!loginRefused_) {
        backupReminder();
    }
    QString error;
    if (!Notes->save(files_.notesFile(), &error)) {
        messages_->error(error);
    }
    e->accept();
}

void TMainForm::mousePressEvent(QMouseEvent* e) {
    QWidget* under = childAt(e->position().toPoint());
    if (started_ && (under == nullptr || under == centralWidget())) {
        messages_->warning(texts_->text(QStringLiteral("TNS_TABNO")));
    }
    QMainWindow::mousePressEvent(e);
}

}  // namespace app

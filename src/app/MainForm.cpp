// Composition of the main window: tool bar, menus, the left column, the page control
// with its thirty sheets, the button column and the hidden carriers of stored values.
#include "app/MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/AboutForm.h"
#include "app/GridLayouts.h"
#include "app/JetImport.h"
#include "app/NotesPanel.h"
#include "app/ProgramDatabase.h"
#include "app/Sheet.h"
#include "app/SheetHost.h"
#include "app/Sheets.h"
#include "app/ShellIcons.h"
#include "app/TabScrollArrows.h"
#include "browse/ErrorBoundary.h"
#include "data/ZarnADODataSet.h"
#include "output/ui/calc/CalcForm.h"
#include "output/ui/calc/DeskCalculator.h"
#include "security/PasswordDlg.h"
#include "sheets/dialogs/CurrencyForm.h"
#include "sheets/dialogs/PostEditor.h"
#include "tree/CopyOrMoveForm.h"
#include "tree/CopyToNode.h"
#include "tree/ObjectTree.h"
#include "tree/TmsDBTreeView.h"
#include "tree/TreeMessages.h"

namespace app {

namespace {

// Creates an empty container under `parent`; its object name is what layout paths and lookups by
// name refer to.
QWidget* namedPanel(const char* name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// One entry of the right-hand button column. `tag` becomes a widget property, and several buttons
// share a value (17, 18). `captionKey` and `hintKey` are text keys, not the texts themselves.
struct ButtonDef {
    const char* name;
    int tag;
    const char* captionKey;
    const char* hintKey;
    QStyle::StandardPixmap icon;
};

// Built once on the first call. Its order is the order in which the buttons are created in
// `ButtonBoxArea`; each name becomes a key of `buttons`.
const std::vector<ButtonDef>& buttonDefs() {
    static const std::vector<ButtonDef> defs = {
        {"btnFirst", 10, "TNS_BUTTON_FIRST", "TNS_BUTTON_FIRST_HINT", QStyle::SP_MediaSkipBackward},
        {"btnPrior", 11, "TNS_BUTTON_PRIOR", "TNS_BUTTON_PRIOR_HINT", QStyle::SP_MediaSeekBackward},
        {"btnNext", 12, "TNS_BUTTON_NEXT", "TNS_BUTTON_NEXT_HINT", QStyle::SP_MediaSeekForward},
        {"btnLast", 13, "TNS_BUTTON_LAST", "TNS_BUTTON_LAST_HINT", QStyle::SP_MediaSkipForward},
        {"btnBackToEntry", 14, "TNS_SELECT", "TNS_SELECT", QStyle::SP_DialogApplyButton},
        {"btnBackTo", 15, "TNS_GOBACK", "TNS_GOBACK", QStyle::SP_ArrowBack},
        {"btnInsert", 16, "TNS_BUTTON_INSERT", "TNS_BUTTON_INSERT_HINT", QStyle::SP_FileIcon},
        {"btnSame", 17, "TNS_BUTTON_SAME", "TNS_BUTTON_SAME_HINT",
         QStyle::SP_FileDialogDetailedView},
        {"btnPersonWork", 17, "TNS_GIVEWORK", "TNS_GIVEWORK", QStyle::SP_DirHomeIcon},
        {"btnDelete", 18, "TNS_BUTTON_DELETE", "TNS_BUTTON_DELETE_HINT", QStyle::SP_TrashIcon},
        {"btnDebts", 18, "TNS_DEBTS", "TNS_DEBTS_HINT", QStyle::SP_FileDialogInfoView},
        {"btnNewMonth", 18, "TNS_TABELPLUS", "TNS_TABELPLUS_HINT", QStyle::SP_FileDialogNewFolder},
        {"btnSecurityApply", 18, "TNS_BUTTON_OK", "TNS_CHANGE_ADMIN", QStyle::SP_DialogSaveButton},
        {"btnReportPreview", 18, "TNS_PREVIEW", "TNS_PREVIEW_HINT",
         QStyle::SP_FileDialogContentsView},
        {"btnReportWord", 18, "TNS_WORK_REPORT", "TNS_WORK_REPORT_HINT", QStyle::SP_FileLinkIcon},
        {"btnPrint", 19, "TNS_BUTTON_PRINT", "TNS_BUTTON_PRINT_HINT", QStyle::SP_ComputerIcon},
    };
    return defs;
}

}  // namespace

// Order matters here. `Messages` is built over `texts_` and the database factory receives it, so
// `texts_` comes first. `buildActions` runs before the tool bar and menus look actions up with
// `at()`, which throws for a missing name. `buildButtonColumn` creates `ButtonBoxArea` before
// `Label1` is parented to it.
TMainForm::TMainForm(const ProgramFiles& files, std::unique_ptr<TextSource> language,
                     const DatabaseFactory& makeDatabase, QWidget* parent)
    : QMainWindow(parent), files_(files) {
    setObjectName(QStringLiteral("MainForm"));
    texts_ = std::make_unique<Texts>(std::move(language));
    messages_ = std::make_unique<Messages>(*texts_);
    if (makeDatabase) {
        database_ = makeDatabase(*texts_);
    }
    // One entry per section node; -1 means no page remembered for that section yet.
    SectionLastPage.assign(kSectionNodeCount, -1);
    // The error boundary: an exception that ends a user action is shown (or, for a
    // refusal, dropped) here.
    previousErrorHandler_ =
        browse::setErrorHandler([this](std::exception_ptr e) { showFailure(e); });
    // `gridLayouts_` exists before `beforeSave` captures it, so every save of `store_` first calls
    // `storeAll` on the grid layouts.
    gridLayouts_ = std::make_unique<GridLayouts>(store_);
    store_.beforeSave = [this] { gridLayouts_->storeAll(); };

    buildActions();
    buildToolBar();
    // `TreePanel` and `FormPanel` are created with this window as parent and are then moved into
    // the splitter by `addWidget`.
    auto* central = namedPanel("PanelMain", this);
    auto* hl = new QHBoxLayout(central);
    hl->setContentsMargins(4, 4, 4, 4);
    hl->setSpacing(4);
    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName(QStringLiteral("Splitter1"));
    split->setChildrenCollapsible(false);
    buildLeftColumn();
    buildFormPanel();
    split->addWidget(TreePanel);
    split->addWidget(FormPanel);
    // Only the sheets grow with the window; the left column keeps its width, starting at 260
    // pixels against 900.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 900});
    buildButtonColumn();
    hl->addWidget(split, 1);
    hl->addWidget(PanelRightToolButtons);
    setCentralWidget(central);
    buildMenus();
    buildBrowsing();
    wirePreview();

    auto* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(true);
    // The permanent status label shows the database file name from `files_`.
    auto* dbLabel = new QLabel(files_.database(), status);
    dbLabel->setObjectName(QStringLiteral("labDatabaseFile"));
    dbLabel->setContentsMargins(6, 0, 6, 0);
    status->addPermanentWidget(dbLabel);

    // Hidden carriers of stored values.
    Label1 = new QLabel(ButtonBoxArea);
    // Parented to `ButtonBoxArea`, which only exists once `buildButtonColumn` has run.
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("tag", 20);
    Label1->hide();
    labUSD = new QLabel(QStringLiteral("27.4"), central);
    labUSD->setObjectName(QStringLiteral("labUSD"));
    labUSD->setProperty("tag", 0);
    labUSD->hide();
    labEUR = new QLabel(QStringLiteral("35.4"), central);
    labEUR->setObjectName(QStringLiteral("labEUR"));
    labEUR->setProperty("tag", 0);
    labEUR->hide();

    AboutForm = new TAboutForm(this);
    // The calculator of the calculation texts, made once; its names table serves the run.
    new output::ui::TCalcForm(*texts_, *messages_, this);
    // Each text lookup goes through `texts_` when the dialog asks, not when the lambda is made.
    PasswordDlg =
        new security::TPasswordDlg([this](const QString& k) { return texts_->text(k); }, this);
    // The dialog's texts are refreshed on every call before `exec`. A cancelled or closed dialog
    // gives nothing; otherwise the pair is the typed name and password.
    askCredentials = [this]() -> std::optional<std::pair<QString, QString>> {
        PasswordDlg->setTexts();
        if (PasswordDlg->exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return std::make_pair(PasswordDlg->editName()->text(), PasswordDlg->editPassword()->text());
    };

    // Starts at 1440×900. When a primary screen exists, the size is clamped to its available area
    // less 40 pixels and the window is centred; for a 1366×728 area that gives min(1440, 1326) ×
    // min(900, 688) = 1326×688.
    resize(1440, 900);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(std::min(1440, area.width() - 40), std::min(900, area.height() - 40));
        move(area.center() - rect().center());
    }
    // Until the layout file says otherwise: the object tree on top, the sections
    // below it at their natural height, then the grouping tree and the notes.
    LeftSplitter->setSizes({300, 250, 120, 150});
}

// The focus watch is cut and the previous error handler restored first, so neither calls into a
// half-destroyed window. The editor and the rates dialog are deleted before the datasets are
// reset.
TMainForm::~TMainForm() {
    disconnect(previewFocusWatch_);
    browse::setErrorHandler(std::move(previousErrorHandler_));
    // The editor and the rates dialog hold the connection's statement executor.
    delete postEditor_.data();
    delete CurrencyForm;
    dsPerson2_.reset();
    dsPost_.reset();
    // A `QPointer` is null once its sheet has been destroyed, so only sheets still alive are told
    // that the connection is closing.
    for (const QPointer<Sheet>& s : sheetObjects_) {
        if (s)
            s->connectionClosing();
    }
    // A window destroyed without a close still leaves its layout behind (once).
    if (started_ && !layoutWritten_) {
        store_.save(files_.layoutFile());
    }
    // The object tree is closed last, after the layout write that may read the controls.
    closeObjectTree();
}

// Every action is kept in `actions` under its object name, with its text key in the `captionKey`
// property. `SP_CustomBase` is used as the marker for "no icon"; a second action with the same
// name would replace the first in the map.
void TMainForm::buildActions() {
    auto add = [this](const char* name, const char* key,
                      QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("captionKey", QString::fromLatin1(key));
        if (icon != QStyle::SP_CustomBase) {
            a->setIcon(style()->standardIcon(icon));
        }
        actions[QString::fromLatin1(name)] = a;
        return a;
    };
    connect(add("Backup", "TNS_BACKUP_DB", QStyle::SP_DialogSaveButton), &QAction::triggered, this,
            &TMainForm::Backup);
    connect(add("RestoreDB", "TNS_RESTORE_DB", QStyle::SP_DialogOpenButton), &QAction::triggered,
            this, &TMainForm::RestoreDB);
    connect(add("ImportJet", "TNS_IMPORT_JET"), &QAction::triggered, this,
            [this] { importJetFile(this, *texts_, *messages_, files_); });
    // Enabled while the focus is in a grid (wirePreview).
    add("Preview", "TNS_PREVIEW", QStyle::SP_FileDialogContentsView)->setEnabled(false);
    // Alt+X ends the program through `close`, so the close event's handling applies as for any
    // other close.
    QAction* exit = add("FileExit1", "TNS_EXIT", QStyle::SP_DialogCloseButton);
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // The three panel toggles start checked to match the panels shown at start, and each lays the
    // left column out again after changing visibility.
    QAction* tab = add("ToggleTreeViewTab", "TNS_SHOWTREEVIEWTAB");
    tab->setCheckable(true);
    tab->setChecked(true);
    connect(tab, &QAction::triggered, this, [this](bool on) {
        PanelTreeViewTab->setVisible(on);
        LayoutLeftColumn();
    });
    QAction* group = add("ToggleGroupBox", "TNS_SHOWGROUPBOX");
    group->setCheckable(true);
    group->setChecked(true);
    connect(group, &QAction::triggered, this, [this](bool on) {
        // The group box is cleared whether the panel is being shown or hidden.
        ClearGroupBox();
        PanelGroupTree->setVisible(on);
        LayoutLeftColumn();
    });
    QAction* browser = add("ToggleBrowser", "TNS_SHOWBROWSER");
    browser->setCheckable(true);
    browser->setChecked(true);
    connect(browser, &QAction::triggered, this, [this](bool on) {
        PanelBrowser->setVisible(on);
        LayoutLeftColumn();
    });
    // The desk calculator at the bottom of the button column.
    QAction* calc = add("ToggleCalc", "TNS_SHOWCALC", QStyle::SP_DesktopIcon);
    // Starts unchecked because the calculator is created hidden in `buildButtonColumn`; after the
    // column is laid out, the toggles' check marks are refreshed.
    calc->setCheckable(true);
    connect(calc, &QAction::triggered, this, [this](bool on) {
        OvcCalculator1->setVisible(on);
        ButtonsLaidOut = false;
        LayoutButtons();
        updateToggleChecks();
    });
    add("OpenPropForm", "TNS_TABLE_PROPERTIES")->setEnabled(false);
    QAction* find = add("Find", "TNS_FIND", QStyle::SP_FileDialogContentsView);
    find->setShortcut(QKeySequence::Find);
    find->setEnabled(false);

    // `add` is captured by reference, which holds because `edit` is only called inside this
    // method. Each command is routed by slot name to whichever widget has the focus.
    auto edit = [this, &add](const char* name, const char* key, QKeySequence::StandardKey k,
                             const char* slot) {
        QAction* a = add(name, key);
        a->setShortcut(k);
        a->setShortcutContext(Qt::ApplicationShortcut);
        connect(a, &QAction::triggered, this, [this, slot] { editCommand(slot); });
    };
    edit("EditCut1", "TNS_CUT", QKeySequence::Cut, "cut");
    edit("EditCopy1", "TNS_COPY", QKeySequence::Copy, "copy");
    edit("EditPaste1", "TNS_PASTE", QKeySequence::Paste, "paste");
    edit("EditSelectAll1", "TNS_SELECTALL", QKeySequence::SelectAll, "selectAll");
    for (const char* n : {"EditCut1", "EditCopy1", "EditPaste1", "EditSelectAll1"}) {
        // Shortcuts stay with the focused control; the menu items call it explicitly.
        actions[QString::fromLatin1(n)]->setShortcutContext(Qt::WidgetShortcut);
    }

    connect(add("FontEdit1", "TNS_SELECTFONT"), &QAction::triggered, this, [this] {
        bool ok = false;
        // The dialog starts from the window's current font; cancelling leaves the font unchanged.
        const QFont f = QFontDialog::getFont(&ok, font(), this);
        if (ok) {
            setFont(f);
        }
    });
    // The rates dialog comes with the database; the conversions with a sheet's view.
    QAction* course = add("Course", "TNS_CURRENCY_COURSE");
    course->setEnabled(false);
    connect(course, &QAction::triggered, this, &TMainForm::showCourse);
    struct Conversion {
        const char* name;
        const char* key;
        int target;
    };
    // The targets follow the codes that `convertShownSheet` takes: 4 conventional unit, 2 dollar,
    // 3 euro. The code is copied into the lambda because `v` ends with each loop pass.
    for (const Conversion& v :
         {Conversion{"ConvertToUE", "TNS_UE", 4}, Conversion{"ConvertToDoll", "TNS_DOLL", 2},
          Conversion{"ConvertToEuro", "TNS_EURO", 3}}) {
        QAction* c = add(v.name, v.key);
        c->setEnabled(false);
        connect(c, &QAction::triggered, this, [this, t = v.target] { convertShownSheet(t); });
    }
    add("OpenHelp", "TNS_HELP_INDEX", QStyle::SP_DialogHelpButton)->setEnabled(false);
    connect(add("HelpAbout1", "TNS_HELP_ABOUT", QStyle::SP_MessageBoxInformation),
            &QAction::triggered, this, &TMainForm::HelpAbout);
}

// `invokeMethod` looks the slot up by name, so a focused widget without that slot simply does
// nothing (Qt returns false); with no focus, nothing is called.
void TMainForm::editCommand(const char* slot) {
    QWidget* w = QApplication::focusWidget();
    if (w) {
        QMetaObject::invokeMethod(w, slot);
    }
}

// Menus get empty titles and carry their text key in `captionKey`. `a()` uses `at()`, so every
// action named here must already exist from `buildActions`.
void TMainForm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto a = [this](const char* n) { return actions.at(QString::fromLatin1(n)); };

    QMenu* file = bar->addMenu(QString());
    file->setObjectName(QStringLiteral("File1"));
    file->setProperty("captionKey", QStringLiteral("TNS_MENU_FILE"));
    file->addAction(a("Backup"));
    file->addAction(a("RestoreDB"));
    file->addAction(a("ImportJet"));
    file->addSeparator();
    file->addAction(a("Preview"));
    file->addSeparator();
    file->addAction(a("FileExit1"));

    ViewMenu = bar->addMenu(QString());
    ViewMenu->setObjectName(QStringLiteral("View1"));
    ViewMenu->setProperty("captionKey", QStringLiteral("TNS_MENU_VIEW"));
    ViewMenu->addAction(a("ToggleTreeViewTab"));
    ViewMenu->addAction(a("ToggleGroupBox"));
    ViewMenu->addAction(a("ToggleBrowser"));
    ViewMenu->addAction(a("ToggleCalc"));
    ViewMenu->addSeparator();
    // (the section items go here, start-up step 17)
    ViewMenu->addAction(a("OpenPropForm"));
    ViewMenu->addSeparator();
    ViewMenu->addAction(a("Find"));

    QMenu* edit = bar->addMenu(QString());
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->setProperty("captionKey", QStringLiteral("TNS_MENU_EDIT"));
    edit->addAction(a("EditCut1"));
    edit->addAction(a("EditCopy1"));
    edit->addAction(a("EditPaste1"));
    edit->addAction(a("EditSelectAll1"));

    QMenu* options = bar->addMenu(QString());
    options->setObjectName(QStringLiteral("Options1"));
    options->setProperty("captionKey", QStringLiteral("TNS_MENU_OPTIONS"));
    options->addAction(a("FontEdit1"));
    options->addAction(a("Course"));
    QMenu* convert = options->addMenu(QString());
    convert->setObjectName(QStringLiteral("ConvertTo"));
    convert->setProperty("captionKey", QStringLiteral("TNS_CONVERT"));
    convert->addAction(a("ConvertToUE"));
    convert->addAction(a("ConvertToDoll"));
    convert->addAction(a("ConvertToEuro"));
    convert->setEnabled(false);  // while no sheet with a view is shown
    // The skins menu is left empty here; only its key is set.
    SkinsMenu = options->addMenu(QString());
    SkinsMenu->setObjectName(QStringLiteral("Skins"));
    SkinsMenu->setProperty("captionKey", QStringLiteral("TNS_SELECTSKIN"));

    QMenu* help = bar->addMenu(QString());
    help->setObjectName(QStringLiteral("Help1"));
    help->setProperty("captionKey", QStringLiteral("TNS_MENU_HELP"));
    help->addAction(a("OpenHelp"));
    help->addSeparator();
    help->addAction(a("HelpAbout1"));
}

// `btnSyncTables` is made here and is not put in `actions`, so it is reached only through its
// member pointer.
void TMainForm::buildToolBar() {
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setIconSize(QSize(20, 20));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, ToolBar);
    ToolBar->addAction(actions.at(QStringLiteral("Backup")));
    ToolBar->addAction(actions.at(QStringLiteral("RestoreDB")));
    ToolBar->addSeparator();
    btnSyncTables = new QAction(this);
    btnSyncTables->setObjectName(QStringLiteral("btnSyncTables"));
    btnSyncTables->setCheckable(true);
    btnSyncTables->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnSyncTables->setProperty("captionKey", QStringLiteral("TNS_SYNC_TABLES"));
    ToolBar->addAction(btnSyncTables);
    ToolBar->addSeparator();
    ToolBar->addAction(actions.at(QStringLiteral("Preview")));
    ToolBar->addAction(actions.at(QStringLiteral("Find")));
    ToolBar->addAction(actions.at(QStringLiteral("ToggleCalc")));
}

// Four panels are stacked in `LeftSplitter` in the order complect tree, section list, group tree,
// notes. That index order is what the constructor's `setSizes` and the stretch factors below rely
// on.
void TMainForm::buildLeftColumn() {
    TreePanel = namedPanel("TreePanel", this);
    TreePanel->setMinimumWidth(180);
    auto* l = new QVBoxLayout(TreePanel);
    l->setContentsMargins(0, 0, 0, 0);
    LeftSplitter = new QSplitter(Qt::Vertical, TreePanel);
    LeftSplitter->setObjectName(QStringLiteral("LeftSplitter"));
    LeftSplitter->setChildrenCollapsible(false);
    l->addWidget(LeftSplitter);

    PanelComplectTree = namedPanel("PanelComplectTree", LeftSplitter);
    auto* cl = new QVBoxLayout(PanelComplectTree);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    auto* treeBar = new QToolBar(PanelComplectTree);
    treeBar->setObjectName(QStringLiteral("ToolBarComplectTree"));
    treeBar->setIconSize(QSize(16, 16));
    treeBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    cl->addWidget(treeBar);
    ComplectTree = new tree::TmsDBTreeView(PanelComplectTree);
    ComplectTree->setObjectName(QStringLiteral("ComplectTree"));
    // Three images, given in the order network drive, folder, file.
    ComplectTree->setImages({style()->standardIcon(QStyle::SP_DriveNetIcon),
                             style()->standardIcon(QStyle::SP_DirIcon),
                             style()->standardIcon(QStyle::SP_FileIcon)});
    cl->addWidget(ComplectTree, 1);
    PanelTreeViewTab = namedPanel("PanelTreeViewTab", LeftSplitter);
    auto* tl = new QVBoxLayout(PanelTreeViewTab);
    tl->setContentsMargins(0, 0, 0, 0);
    TreeViewTab = new QTreeWidget(PanelTreeViewTab);
    TreeViewTab->setObjectName(QStringLiteral("TreeViewTab"));
    TreeViewTab->setHeaderHidden(true);
    TreeViewTab->setRootIsDecorated(false);
    TreeViewTab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeViewTab->setIconSize(QSize(18, 18));
    TreeViewTab->setProperty("helpContext", 60);
    // One icon per section node, in node order; the items are created without text here.
    const QStyle::StandardPixmap icons[kSectionNodeCount] = {
        QStyle::SP_DirHomeIcon,       QStyle::SP_DriveHDIcon,
        QStyle::SP_DirLinkIcon,       QStyle::SP_FileDialogListView,
        QStyle::SP_ComputerIcon,      QStyle::SP_DialogYesButton,
        QStyle::SP_MessageBoxWarning, QStyle::SP_FileDialogContentsView,
        QStyle::SP_DialogResetButton, QStyle::SP_DialogHelpButton};
    for (int i = 0; i < kSectionNodeCount; ++i) {
        auto* item = new QTreeWidgetItem(TreeViewTab);
        // One width for every icon: the section names start in one line.
        item->setIcon(0, fixedSizeIcon(style()->standardIcon(icons[i]), TreeViewTab->iconSize()));
    }
    // Both a mouse click and keyboard activation open the section named by the item's text.
    connect(TreeViewTab, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ShowSection(item->text(0)); });
    connect(TreeViewTab, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { ShowSection(item->text(0)); });
    tl->addWidget(TreeViewTab);

    PanelGroupTree = namedPanel("PanelGroupTree", LeftSplitter);
    auto* gl = new QVBoxLayout(PanelGroupTree);
    gl->setContentsMargins(0, 0, 0, 0);
    GroupTree = new QTreeWidget(PanelGroupTree);
    GroupTree->setObjectName(QStringLiteral("GroupTree"));
    GroupTree->setHeaderHidden(true);
    GroupTree->setProperty("helpContext", 240);
    gl->addWidget(GroupTree);

    // The notes panel doubles as `PanelBrowser` under that object name, so the browser toggle and
    // the layout paths address it.
    Notes = new NotesPanel(LeftSplitter);
    Notes->setObjectName(QStringLiteral("PanelBrowser"));
    PanelBrowser = Notes;
    // The close button triggers the View action instead of hiding the panel directly, so the check
    // mark and the column layout follow exactly as from the menu.
    connect(Notes->btnCloseBrowser(), &QToolButton::clicked, this,
            [this] { actions.at(QStringLiteral("ToggleBrowser"))->trigger(); });

    LeftSplitter->addWidget(PanelComplectTree);
    LeftSplitter->addWidget(PanelTreeViewTab);
    LeftSplitter->addWidget(PanelGroupTree);
    LeftSplitter->addWidget(PanelBrowser);
    // The object tree takes what the window gains or loses in height; the panels
    // below it keep theirs.
    for (int i = 0; i < LeftSplitter->count(); ++i) {
        // If the window grows 100 pixels taller, all 100 go to the object tree and the three
        // panels below keep their heights.
        LeftSplitter->setStretchFactor(i, i == 0 ? 1 : 0);
    }
    // The handles above the second, third and fourth panel are the splitters 2, 3, 4.
    for (int i = 1; i <= 3; ++i) {
        // A `QSplitter` never shows handle 0, so naming starts at 1, giving `Splitter2` to
        // `Splitter4`; `Splitter1` is the horizontal splitter made in the constructor.
        LeftSplitter->handle(i)->setObjectName(QStringLiteral("Splitter%1").arg(i + 1));
    }
}

// One page per `sheetTable` entry, in table order, so `sheets_[i]` is the page of tab i. The tab
// text starts out as the caption key.
void TMainForm::buildFormPanel() {
    FormPanel = new QTabWidget(this);
    FormPanel->setObjectName(QStringLiteral("FormPanel"));
    FormPanel->setDocumentMode(false);
    FormPanel->setUsesScrollButtons(true);
    FormPanel->tabBar()->setExpanding(false);
    TabScrollArrows::install(FormPanel->tabBar());
    for (const SheetInfo& s : sheetTable()) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(s.name));
        page->setProperty("tag", s.tag);
        page->setProperty("helpContext", s.helpContext);
        page->setProperty("captionKey", QString::fromLatin1(s.captionKey));
        FormPanel->addTab(page, QString::fromLatin1(s.captionKey));
        sheets_.push_back(page);
    }
    // Runs only after every page exists, since the sheets are built onto these pages.
    buildSheets();

    // The posting editor's place: the editor itself is laid into it; until it is there
    // the panel stays empty. It starts on the works sheet, where its stored paths are.
    PanelPost = namedPanel("PanelPost", sheet("TabSheetWork"));
    PanelPost->hide();
    makeGridTop();
    PanelGridTop->hide();
    Shirma = new QLabel(FormPanel);
    Shirma->setObjectName(QStringLiteral("Shirma"));
    Shirma->setAlignment(Qt::AlignCenter);
    Shirma->setAutoFillBackground(true);
    Shirma->setWordWrap(true);
    Shirma->hide();
    FormPanel->installEventFilter(this);
    // Connected last: adding the first tab to an empty `QTabWidget` emits `currentChanged`, which
    // would otherwise reach the handler while the sheets are still being built.
    connect(FormPanel, &QTabWidget::currentChanged, this, &TMainForm::onCurrentPageChanged);
}

// `ButtonBoxArea` gets no layout here. With `widgetResizable` off, it keeps the size given to it
// and the scroll area scrolls it, with the horizontal bar always off.
void TMainForm::buildButtonColumn() {
    PanelRightToolButtons = namedPanel("PanelRightToolButtons", this);
    auto* l = new QVBoxLayout(PanelRightToolButtons);
    l->setContentsMargins(0, 0, 0, 0);
    ButtonBox = new QScrollArea(PanelRightToolButtons);
    ButtonBox->setObjectName(QStringLiteral("ButtonBox"));
    ButtonBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ButtonBox->setFrameShape(QFrame::NoFrame);
    ButtonBoxArea = new QWidget;
    ButtonBoxArea->setObjectName(QStringLiteral("ButtonBoxArea"));
    for (const ButtonDef& d : buttonDefs()) {
        auto* b = new QToolButton(ButtonBoxArea);
        b->setObjectName(QString::fromLatin1(d.name));
        b->setProperty("tag", d.tag);
        b->setProperty("captionKey", QString::fromLatin1(d.captionKey));
        b->setProperty("hintKey", QString::fromLatin1(d.hintKey));
        b->setIcon(style()->standardIcon(d.icon));
        b->setIconSize(QSize(18, 18));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        // The record commands act on the shown sheet's data; sheets enable them.
        b->setEnabled(false);
        buttons[QString::fromLatin1(d.name)] = b;
    }
    // The two back buttons start hidden but enabled; together with the security apply button, they
    // are the only ones not left disabled until a sheet enables them.
    buttons.at(QStringLiteral("btnBackToEntry"))->hide();
    buttons.at(QStringLiteral("btnBackTo"))->hide();
    buttons.at(QStringLiteral("btnBackToEntry"))->setEnabled(true);
    buttons.at(QStringLiteral("btnBackTo"))->setEnabled(true);
    QToolButton* apply = buttons.at(QStringLiteral("btnSecurityApply"));
    apply->setEnabled(true);
    connect(apply, &QToolButton::clicked, this, &TMainForm::btnSecurityApplyClick);
    // The desk calculator, placed separately below the buttons (tag 101).
    auto* deskCalculator = new output::ui::TDeskCalculator(ButtonBoxArea);
    deskCalculator->setObjectName(QStringLiteral("OvcCalculator1"));
    deskCalculator->setProperty("tag", 101);
    deskCalculator->setTexts(*texts_);
    // Hidden to match the `ToggleCalc` action, which starts unchecked.
    deskCalculator->hide();
    OvcCalculator1 = deskCalculator;
    ButtonBox->setWidget(ButtonBoxArea);
    ButtonBox->setWidgetResizable(false);
    l->addWidget(ButtonBox);
    ButtonBox->viewport()->installEventFilter(this);
    // Wiring runs only after every button is in `buttons` and the calculator exists.
    wireRecordCommands();
    wireReportCommands();
}

}  // namespace app

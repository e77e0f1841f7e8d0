#pragma once

#include <QMainWindow>
#include <QPointer>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/LayoutStore.h"
#include "app/Messages.h"
#include "app/ProgramFiles.h"
#include "app/Session.h"
#include "app/SheetState.h"
#include "app/Skins.h"
#include "app/Texts.h"

class QAction;
class QDialog;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace data {
class DataSource;
class TZarnADODataSet;
}  // namespace data
namespace tree {
class ObjectTree;
class TmsDBTreeView;
class TreeMessages;
class TCopyOrMoveForm;
class CopyToNode;
}  // namespace tree

namespace sheets {
class PostEditor;
class TCurrencyForm;
class RateLayout;
}  // namespace sheets
namespace words {
class TInWord;
}  // namespace words

namespace browse {
class GridTopPanel;
class GroupBox;
class TInputDateForm;
class TTablePropForm;
class TZarnDBGrid;
struct StatementParts;
}  // namespace browse

namespace security {
class AccessStore;
class TPasswordDlg;
}  // namespace security

namespace app {

class GridLayouts;
class TAboutForm;
class NotesPanel;
class ProgramDatabase;
class RecordCommands;
class ReportCommands;
class Sheet;
class SheetHost;

// The main window: owns the connection, the sheets, the left column, the button
// column and the dialogs for the whole run.
class TMainForm;
// Binds the window's own paths of the layout file, with the sheets' paths in between.
void bindWindowLayout(LayoutStore& store, TMainForm& window, const QStringList& sheetPaths);

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Makes the program's database once the texts exist (the upgrade needs them).
    using DatabaseFactory = std::function<std::unique_ptr<ProgramDatabase>(const Texts& texts)>;

    TMainForm(const ProgramFiles& files, std::unique_ptr<TextSource> language,
              const DatabaseFactory& makeDatabase, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The start-up sequence. False when the database cannot be read: the error box
    // has been shown and the program must end without showing the window or writing
    // anything.
    bool startUp();
    bool started() const { return started_; }

    // --- run state read by the rest of the program
    QString ProgramVersion;
    QString StoredVersion;
    QString LanguageName;
    std::vector<int> SectionLastPage;
    int ShownPageIndex = 0;
    bool ButtonsLaidOut = false;
    bool PageChanged = false;

    // The user, the rights letters of the shown sheet, the rates and the default currency.
    Session& session() { return session_; }
    const Session& session() const { return session_; }
    // What the sheets share: current view and grid, posting views, synchronisation,
    // the pending catalogue jump.
    SheetState& sheetState() { return state_; }
    Texts& texts() { return *texts_; }
    const Messages& messages() const { return *messages_; }
    LayoutStore& layoutStore() { return store_; }
    // Where the sheets register their grids so that column layouts are kept.
    GridLayouts& gridLayouts() { return *gridLayouts_; }
    SkinManager& skins() { return skins_; }
    const ProgramFiles& files() const { return files_; }
    ProgramDatabase* database() const { return database_.get(); }

    // --- sections and sheets
    void ShowSection(const QString& text);
    QWidget* sheet(const char* name) const;
    // The module of a sheet (nullptr for a sheet whose module is not built yet).
    Sheet* sheetObject(const char* name) const;
    Sheet* activeSheet() const;
    int pageIndexOf(const char* name) const;
    bool tabVisible(int page) const;
    // The hook by which a sheet's own code opens and closes its data when the sheet is
    // shown (on) or hidden (off). Sheets without a hook are empty.
    void setSheetActivator(const char* name, std::function<void(bool on)> activate);
    // Makes the page the active one (hide handler of the old, show handler of the new).
    void showPage(int page);
    int activePage() const;
    // Reopens the posting dataset keeping its row, then every lookup list registered.
    void RefreshLookups();
    // The posting of the current record: a detail of the shown sheet's view when the
    // sheet carries the posting editor.
    data::TZarnADODataSet* dsPost() const { return dsPost_.get(); }
    data::TZarnADODataSet* dsPerson2() const { return dsPerson2_.get(); }
    // The data source of the grid header and the status line (the shown sheet's view).
    data::DataSource* srcMain = nullptr;

    // --- layout
    void LayoutButtons();
    void LayoutLeftColumn();
    // The View menu's toggles show checked while their panel is visible.
    void updateToggleChecks();

    // --- commands
    void Backup();
    void RestoreDB();
    void btnSecurityApplyClick();
    void HelpAbout();
    // Runs the login now (normally done once at the first idle moment after the first
    // paint). Returns false when the program is to close.
    bool Login();
    bool loginDone() const { return loginDone_; }
    bool firstPaintDone() const { return firstPaintDone_; }
    // Closes the database, copies, shows the information box on success and reopens
    // everything. Used by the backup and restore commands.
    bool copyWithDatabaseClosed(const QString& source, const QString& destination);

    // Loads the stored layout (what the show and first paint handlers do).
    void loadLayout();
    // Writes the stored layout (what the close does).
    bool saveLayout();
    // The backup reminder of the close; true when it was asked.
    bool backupReminder();

    // Components by the names the layout paths and the rest of the program use.
    QToolBar* ToolBar = nullptr;
    QAction* btnSyncTables = nullptr;
    QWidget* TreePanel = nullptr;
    QSplitter* LeftSplitter = nullptr;
    QWidget* PanelComplectTree = nullptr;
    QWidget* PanelTreeViewTab = nullptr;
    QWidget* PanelGroupTree = nullptr;
    QWidget* PanelBrowser = nullptr;
    QTreeWidget* TreeViewTab = nullptr;
    QTreeWidget* GroupTree = nullptr;
    // The object tree over dsObjectTree; its current row is the current object.
    tree::TmsDBTreeView* ComplectTree = nullptr;
    data::TZarnADODataSet* dsObjectTree() const { return dsObjectTree_.get(); }
    tree::ObjectTree* objectTree() const { return objectTree_.get(); }
    tree::CopyToNode* copyToNode() const { return copyToNode_.get(); }
    tree::TCopyOrMoveForm* copyOrMoveForm() const { return CopyOrMoveForm.get(); }
    NotesPanel* Notes = nullptr;
    QTabWidget* FormPanel = nullptr;
    QWidget* PanelRightToolButtons = nullptr;
    QScrollArea* ButtonBox = nullptr;
    QWidget* ButtonBoxArea = nullptr;
    // The posting editor; moved under the grid of the sheet that carries it. Until the
    // database is open (and while it is closed for a copy) an empty panel.
    QWidget* PanelPost = nullptr;
    sheets::PostEditor* postEditor() const;
    // The rates dialog (menu item Course and the editor's rates button).
    sheets::TCurrencyForm* CurrencyForm = nullptr;
    // The amount in words of the printouts, loaded from the program folder's file.
    words::TInWord* InWord = nullptr;
    // Converts the postings of the shown sheet for the current object into a
    // currency (2 dollar, 3 euro, 4 conventional unit), after asking.
    void convertShownSheet(int target);
    // The grid header (show-all, totals); moved onto the shown sheet's grid panel.
    QWidget* PanelGridTop = nullptr;

    // --- browsing the shown grid (MainFormBrowse.cpp)
    browse::GridTopPanel* gridTop() const { return gridTop_; }
    browse::GroupBox* groupBox() const { return groupBox_; }
    // The context menu of the sheet grids.
    QMenu* PopupMenu1 = nullptr;
    browse::TInputDateForm* InputDateForm = nullptr;
    // The table properties of the shown grid (OpenPropForm, Ctrl+P).
    browse::TTablePropForm* TablePropForm = nullptr;
    // The dialog is shown through this; tests answer in its place.
    std::function<void(QDialog& dialog)> showPropForm;
    // The shown sheet's statement taken apart (view name, base condition); the column
    // filters of its grid are cleared first.
    browse::StatementParts parseActiveStatement();
    // Rebuilds the group tree from the grouping list for the shown grid.
    void buildGroupTree();
    void GroupCol();
    void UngroupCol();
    void ClearGroupBox();
    // The show-all switch: the shown sheet over every object, or over the current one.
    void ShowAllClick(bool on);
    // Keeps only rows whose mark column (Active, Commited) is "+" while on.
    void OnlyMark(const QString& field, bool on);
    // The date filter of the current column, from the date dialog.
    void CustFilter();
    // The status line and the grid state label, as the idle update refreshes them.
    void updateBrowseState();
    // Mouse release over a record grid: its selected rows' keys become SelectedKeys.
    void captureSelection(browse::TZarnDBGrid* grid);
    // The date dialog is shown through this; tests answer in its place.
    std::function<QString()> askDateFilter;
    QLabel* Shirma = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* labUSD = nullptr;
    QLabel* labEUR = nullptr;
    QWidget* OvcCalculator1 = nullptr;
    QString SaveDialogBackupFileName;
    QString OpenDialogBackupFileName;
    QMenu* SkinsMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    std::map<QString, QToolButton*> buttons;  // btnFirst ... btnPrint
    std::map<QString, QAction*> actions;      // Backup, RestoreDB, Preview, ...
    TAboutForm* AboutForm = nullptr;
    security::TPasswordDlg* PasswordDlg = nullptr;

    // The login asks for name and password through this; tests replace it. The default
    // shows `PasswordDlg` modally.
    std::function<std::optional<std::pair<QString, QString>>()> askCredentials;
    // The backup and restore commands ask for a file name through these; tests replace
    // them. The defaults show the save and open dialogs. An empty result = cancelled.
    std::function<QString(const QString& proposed)> askBackupFile;
    std::function<QString(const QString& proposed)> askRestoreFile;
    // The window's own dialogs (the rates dialog) are shown through this when set;
    // tests answer in their place.
    std::function<int(QDialog& dialog)> execDialog;

    // --- printouts (MainFormPrint.cpp)
    // The grid the focus is in within this window (a TZarnDBGrid or one of its own
    // widgets), nullptr when none.
    browse::TZarnDBGrid* focusedGrid() const;
    // Preview (File menu, tool bar, btnPrint): on the two chart sheets the month chart's
    // printout, elsewhere the focused grid's printout headed by the current object's
    // path, both in the program's one preview.
    void PreviewExecute();
    // Preview is enabled exactly while the focus is in a grid.
    void PreviewUpdate();

signals:
    void loginFinished(bool ok);

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildLeftColumn();
    void buildFormPanel();
    void buildButtonColumn();
    void buildSheets();
    void placeSharedPieces(int page);
    void placeInto(QWidget* piece, QWidget* target);
    void wireRecordCommands();
    // The report commands (MainFormReports.cpp).
    void wireReportCommands();
    void personWorkMarked(const QString& viewName, const std::vector<int>& keys);
    void wirePreview();
    void updateCommandStates();
    bool decideAccess(char letter);
    void showFailure(std::exception_ptr error);
    void openPostDataset();
    void openPersonList();
    void buildStoredPaths();
    void setTexts();
    void buildSkinsMenu();
    void buildSectionActions();
    void chooseSkin(const QString& name);
    void applyStoredSkin();
    void readRates();
    void activateSheet(int page, bool on);
    void setButtonsFor(int page);
    void onCurrentPageChanged(int page);
    void idleUpdate();
    void scheduleIdle();
    void placeCurtain();
    void updateCaption();
    void fitSectionTree();
    void openObjectTree();
    void closeObjectTree();
    void attachRights();
    void editCommand(const char* slot);
    QString dialogFolder(const QString& fileName) const;
    void bindMoneyLayout();
    void makeMoneyPieces();
    // The copy button of the tree's panel (MainFormCopy.cpp), made with the object tree.
    void makeCopyToNode();
    void dropMoneyPieces();
    void givePostEditorTheSheet();
    void showCourse();
    QString shownViewName() const;
    void updateMoneyCommands();
    void loadAmountInWords();
    void buildBrowsing();
    void makeGridTop();
    void setBrowseTexts();
    void browseSheetShown();
    void attachGrid(browse::TZarnDBGrid* grid);

    ProgramFiles files_;
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<Messages> messages_;
    std::unique_ptr<ProgramDatabase> database_;
    LayoutStore store_;
    std::unique_ptr<GridLayouts> gridLayouts_;
    std::unique_ptr<tree::TreeMessages> treeMessages_;
    std::unique_ptr<data::TZarnADODataSet> dsObjectTree_;
    // Preview follows the application's focus changes until the window goes.
    QMetaObject::Connection previewFocusWatch_;
    std::unique_ptr<tree::ObjectTree> objectTree_;
    std::unique_ptr<tree::TCopyOrMoveForm> CopyOrMoveForm;
    std::unique_ptr<tree::CopyToNode> copyToNode_;
    SkinManager skins_;
    QActionGroup* skinGroup_ = nullptr;
    friend class SheetHost;
    Session session_;
    SheetState state_;
    std::unique_ptr<SheetHost> host_;
    RecordCommands* commands_ = nullptr;
    ReportCommands* reports_ = nullptr;
    std::unique_ptr<data::TZarnADODataSet> dsPost_;
    std::unique_ptr<data::TZarnADODataSet> dsPerson2_;
    std::vector<std::function<void()>> lookups_;
    QWidget* parked_ = nullptr;
    std::function<void(std::exception_ptr)>
        previousErrorHandler_;  // holds the shared pieces taken off every sheet
    std::vector<QWidget*> sheets_;
    std::vector<QPointer<Sheet>> sheetObjects_;
    std::map<QString, std::function<void(bool)>> activators_;
    std::vector<QAction*> sectionActions_;
    bool started_ = false;
    bool firstPaintDone_ = false;
    bool loginDone_ = false;
    bool loginStarted_ = false;
    bool loginRefused_ = false;
    bool idleScheduled_ = false;
    bool changingPage_ = false;
    bool layoutWritten_ = false;
    bool closing_ = false;
    int shownPage_ = -1;
    QString caption_;
    QPointer<sheets::PostEditor> postEditor_;
    std::unique_ptr<sheets::RateLayout> rateLayout_;
    bool autoSummaChecked_ = false;
    browse::GridTopPanel* gridTop_ = nullptr;
    browse::GroupBox* groupBox_ = nullptr;
};

}  // namespace app

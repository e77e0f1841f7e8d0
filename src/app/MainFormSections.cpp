// Sections, sheet activation, the button column and the left column of the main window.
#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "app/MainForm.h"
#include "app/NotesPanel.h"
#include "app/ProgramDatabase.h"
#include "app/Sheets.h"
#include "tree/CopyToNode.h"

namespace app {

// Maps a sheet name through sheetIndex to its page widget. An unknown name, which gives a negative
// index, or an index past sheets_ yields null.
QWidget* TMainForm::sheet(const char* name) const {
    const int i = sheetIndex(name);
    return i < 0 || i >= int(sheets_.size()) ? nullptr : sheets_[i];
}

// Gives the page's position in FormPanel, or -1 when the sheet is unknown.
int TMainForm::pageIndexOf(const char* name) const {
    QWidget* s = sheet(name);
    return s ? FormPanel->indexOf(s) : -1;
}

bool TMainForm::tabVisible(int page) const {
    return FormPanel->isTabVisible(page);
}

int TMainForm::activePage() const {
    return FormPanel->currentIndex();
}

void TMainForm::setSheetActivator(const char* name, std::function<void(bool)> activate) {
    activators_[QString::fromLatin1(name)] = std::move(activate);
}

void TMainForm::setTexts() {
    auto t = [this](const QString& k) { return texts_->text(k); };
    for (auto& [name, a] : actions) {
        const QString key = a->property("captionKey").toString();
        if (!key.isEmpty()) {
            a->setText(t(key));
            // When looking up KEY_HINT gives back the key itself, the tooltip falls back to the
            // caption text.
            a->setToolTip(t(key + QStringLiteral("_HINT")) == key + QStringLiteral("_HINT")
                              ? t(key)
                              : t(key + QStringLiteral("_HINT")));
        }
    }
    btnSyncTables->setText(t(QStringLiteral("TNS_SYNC_TABLES")));
    btnSyncTables->setToolTip(t(QStringLiteral("TNS_SYNC_TABLES")));
    for (QMenu* m : menuBar()->findChildren<QMenu*>()) {
        const QString key = m->property("captionKey").toString();
        if (!key.isEmpty()) {
            m->setTitle(t(key));
        }
    }
    // Tabs and buttons are translated with no empty-key check, so each page and button is expected
    // to carry its key properties.
    for (int i = 0; i < FormPanel->count(); ++i) {
        FormPanel->setTabText(i, t(FormPanel->widget(i)->property("captionKey").toString()));
    }
    for (auto& [name, b] : buttons) {
        b->setText(t(b->property("captionKey").toString()));
        b->setToolTip(t(b->property("hintKey").toString()));
    }
    for (QLabel* l : findChildren<QLabel*>()) {
        const QString key = l->property("captionKey").toString();
        if (!key.isEmpty()) {
            l->setText(t(key));
        }
    }
    Notes->btnCloseBrowser()->setToolTip(t(QStringLiteral("TNS_CLOSE")));
    Notes->btnNow()->setToolTip(t(QStringLiteral("TNS_NOW")));
    Notes->editor()->setPlaceholderText(t(QStringLiteral("TNS_SHOWBROWSER")));
    Shirma->setText(t(QStringLiteral("TNS_NO_ACCESS")));
    setBrowseTexts();
    // Start-up step 16: the ten section nodes.
    const auto& keys = sectionNodeKeys();
    // Expects at least kSectionNodeCount top-level nodes, in the same order as sectionNodeKeys.
    for (int i = 0; i < kSectionNodeCount; ++i) {
        TreeViewTab->topLevelItem(i)->setText(0, t(QString::fromLatin1(keys[i])));
    }
}

// The actions copy the node texts at build time, so setTexts (step 16) must already have named the
// nodes. ShowSection later matches a node by that same text.
void TMainForm::buildSectionActions() {
    // Start-up step 17: one radio item per section node 0 to 6, after the View menu's
    // first separator, followed by a separator of their own.
    QAction* before = actions.at(QStringLiteral("OpenPropForm"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int i = 0; i <= 6; ++i) {
        auto* a = new QAction(TreeViewTab->topLevelItem(i)->text(0), this);
        a->setObjectName(QStringLiteral("Section%1").arg(i));
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] {
            // Select the node with the same text and act as a click on it.
            ShowSection(a->text());
        });
        ViewMenu->insertAction(before, a);
        sectionActions_.push_back(a);
    }
    ViewMenu->insertSeparator(before);
    // The check marks are not kept live. They are recomputed from the tree's current node each
    // time the menu opens, so a section chosen by clicking the tree also shows checked.
    connect(ViewMenu, &QMenu::aboutToShow, this, [this] {
        QTreeWidgetItem* cur = TreeViewTab->currentItem();
        for (QAction* a : sectionActions_) {
            a->setChecked(cur && cur->text(0) == a->text());
        }
    });
}

// Finds the first top-level node with exactly this text; empty or unknown text does nothing. The
// help node only fires the help action. Otherwise the matching section's tabs are shown and a page
// is chosen for it.
void TMainForm::ShowSection(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < TreeViewTab->topLevelItemCount(); ++i) {
        if (TreeViewTab->topLevelItem(i)->text(0) == text) {
            node = TreeViewTab->topLevelItem(i);
            break;
        }
    }
    if (!node) {
        return;
    }
    TreeViewTab->setCurrentItem(node);
    if (text == texts_->text(QStringLiteral("TNS_MENU_HELP"))) {
        actions.at(QStringLiteral("OpenHelp"))->trigger();  // disabled: does nothing
        return;
    }
    const auto& secs = sections();
    // Hiding the current tab can move the tab widget's current index. The flag keeps
    // onCurrentPageChanged from treating that move as a user's click.
    changingPage_ = true;
    // Every match hides all tabs before showing its own. If several sections translate to the same
    // text, the last one in sectionMatchOrder decides which tabs stay visible.
    for (int s : sectionMatchOrder()) {
        if (text != texts_->text(QString::fromLatin1(secs[s].key))) {
            continue;
        }
        for (int p = 0; p < FormPanel->count(); ++p) {
            FormPanel->setTabVisible(p, false);
        }
        for (const char* name : secs[s].sheets) {
            FormPanel->setTabVisible(pageIndexOf(name), true);
        }
    }
    changingPage_ = false;
    const int nodeIndex = TreeViewTab->indexOfTopLevelItem(node);
    // SectionLastPage is indexed by node position and filled only by onCurrentPageChanged.
    // Example: remembered page 4 is now hidden and tabs 0 to 2 are hidden, so the first visible
    // tab, 3, is shown.
    int page = SectionLastPage[nodeIndex];
    if (page < 0 || !FormPanel->isTabVisible(page)) {
        page = -1;
        for (int p = 0; p < FormPanel->count(); ++p) {
            if (FormPanel->isTabVisible(p)) {
                page = p;
                break;
            }
        }
    }
    if (page >= 0) {
        showPage(page);
    }
}

// The index is set with changingPage_ raised, so the tab widget's change signal does nothing.
// Deactivating the old sheet and activating the new one are done here instead, and only when the
// page differs from shownPage_. Unlike a user's click, this does not update SectionLastPage.
void TMainForm::showPage(int page) {
    if (page < 0 || page >= FormPanel->count()) {
        return;
    }
    changingPage_ = true;
    FormPanel->setCurrentIndex(page);
    changingPage_ = false;
    if (shownPage_ != page || !FormPanel->widget(page)->isVisible()) {
        if (shownPage_ >= 0 && shownPage_ != page) {
            activateSheet(shownPage_, false);
        }
        if (shownPage_ != page) {
            shownPage_ = page;
            activateSheet(page, true);
        }
    }
}

// Handles a change made by the user. It remembers the page for the current section node, so
// ShowSection returns to it. It also sets PageChanged, which idleUpdate reads before putting up
// the curtain.
void TMainForm::onCurrentPageChanged(int page) {
    if (changingPage_ || page < 0) {
        return;
    }
    // A change by the user's click on a tab: the old sheet is deactivated first.
    if (shownPage_ >= 0 && shownPage_ != page) {
        activateSheet(shownPage_, false);
    }
    shownPage_ = page;
    activateSheet(page, true);
    if (QTreeWidgetItem* node = TreeViewTab->currentItem()) {
        SectionLastPage[TreeViewTab->indexOfTopLevelItem(node)] = page;
    }
    PageChanged = true;
}

void TMainForm::LayoutButtons() {
    // The column's width: the widest button's natural width.
    int minWidth = 0;
    int minHeight = 0;
    for (auto& [n, b] : buttons) {
        minWidth = std::max(minWidth, b->sizeHint().width());
        minHeight = std::max(minHeight, b->sizeHint().height());
    }
    // Example: a widest hint of 100 gives 120; a widest hint of 130 gives 138. The height works
    // the same way with +6 and a floor of 32.
    minWidth = std::max(minWidth + 8, 120);
    minHeight = std::max(minHeight + 6, 32);
    // The stacking runs once until ButtonsLaidOut is cleared, which happens in setButtonsFor, in
    // placeCurtain and on a resize of the viewport.
    if (!ButtonsLaidOut) {
        ButtonsLaidOut = true;
        int y = 4;
        // Visible children are stacked by their "tag" property from 0 to 30, each one pixel below
        // the previous one's bottom. Tool buttons get the full column width; other widgets are
        // only moved. A child whose tag is outside 0 to 30 is not placed.
        for (int tag = 0; tag <= 30; ++tag) {
            for (QObject* o : ButtonBoxArea->children()) {
                auto* w = qobject_cast<QWidget*>(o);
                if (!w || w->property("tag").toInt() != tag || w->isHidden()) {
                    continue;
                }
                if (auto* b = qobject_cast<QToolButton*>(w)) {
                    b->setGeometry(2, y, minWidth - 1, minHeight);
                } else {
                    w->move(2, y);
                }
                y = w->geometry().bottom() + 1;
            }
        }
        const int boxHeight = ButtonBox->viewport()->height();
        int areaHeight = y + 4;
        if (!OvcCalculator1->isHidden()) {
            // The calculator sits 15 pixels above the viewport's bottom but never over the
            // buttons. Example: viewport 600, calculator 150 and y 300 give a top of 435 and an
            // area of 600.
            const int top = std::max(boxHeight - OvcCalculator1->height() - 15, y);
            OvcCalculator1->move(2, top);
            areaHeight = top + OvcCalculator1->height() + 15;
        }
        // The area is at least as tall as the viewport.
        ButtonBoxArea->resize(minWidth + 2, std::max(areaHeight, boxHeight));
    }
    if (ButtonBox->width() != minWidth + 6) {
        ButtonBox->setFixedWidth(minWidth + 6);
    }
}

void TMainForm::LayoutLeftColumn() {
    // Visible panels share the column's height equally; the handles follow the
    // visibility of the panel below them.
    const QList<QWidget*> panels = {PanelComplectTree, PanelTreeViewTab, PanelGroupTree,
                                    PanelBrowser};
    int n = 0;
    for (QWidget* p : panels) {
        n += p->isHidden() ? 0 : 1;
    }
    // With every panel hidden, the first panel is shown so the splitter never gets all-zero sizes.
    // Because it is shown before lastVisible is found, it also takes the remainder.
    if (n == 0) {
        PanelComplectTree->show();
        n = 1;
    }
    const int total = std::max(TreePanel->height(), 400);
    QList<int> sizes;
    int used = 0;
    int lastVisible = -1;
    for (int i = 0; i < panels.size(); ++i) {
        if (!panels[i]->isHidden()) {
            lastVisible = i;
        }
    }
    for (int i = 0; i < panels.size(); ++i) {
        if (panels[i]->isHidden()) {
            sizes << 0;
            continue;
        }
        // The last visible panel takes the remainder so the sizes add up to total. Example: total
        // 500 with three visible panels gives 166, 166 and 168.
        const int h = i == lastVisible ? std::max(total - used, 1) : total / n;
        sizes << h;
        used += h;
    }
    LeftSplitter->setSizes(sizes);
    updateToggleChecks();
}

void TMainForm::updateToggleChecks() {
    actions.at(QStringLiteral("ToggleTreeViewTab"))->setChecked(!PanelTreeViewTab->isHidden());
    actions.at(QStringLiteral("ToggleGroupBox"))->setChecked(!PanelGroupTree->isHidden());
    actions.at(QStringLiteral("ToggleBrowser"))->setChecked(!PanelBrowser->isHidden());
    actions.at(QStringLiteral("ToggleCalc"))->setChecked(!OvcCalculator1->isHidden());
}

// Calls made before the event loop runs collapse into one idleUpdate. The flag is cleared at the
// start of idleUpdate, so calls made during it schedule another pass.
void TMainForm::scheduleIdle() {
    if (idleScheduled_) {
        return;
    }
    idleScheduled_ = true;
    QTimer::singleShot(0, this, &TMainForm::idleUpdate);
}

void TMainForm::idleUpdate() {
    idleScheduled_ = false;
    if (skins_.changing() || closing_) {
        return;
    }
    // The login runs once, at the first idle moment after the first paint.
    if (firstPaintDone_ && !loginStarted_) {
        loginStarted_ = true;
        const bool ok = Login();
        emit loginFinished(ok);
        if (!ok) {
            loginRefused_ = true;
            close();
            return;
        }
    }
    // The curtain goes up when the shown sheet gave no access code, after a page change.
    // placeCurtain clears PageChanged, so it runs once per change.
    if (session_.AccessCode.isEmpty() && PageChanged && firstPaintDone_ && Shirma->isHidden()) {
        placeCurtain();
    }
    updateCommandStates();
    updateMoneyCommands();
    updateBrowseState();
    if (copyToNode_)
        copyToNode_->CopyToNodeUpdate();
    LayoutButtons();
}

// Hiding the buttons and clearing ButtonsLaidOut lets the next LayoutButtons, which idleUpdate
// runs right after this, restack the column without them.
void TMainForm::placeCurtain() {
    // Lies on top of the sheet area with the text of "TNS_NO_ACCESS"; only the
    // tabs stay usable.
    const int top = FormPanel->tabBar()->isVisible() ? FormPanel->tabBar()->height() : 0;
    Shirma->setGeometry(0, top, FormPanel->width(), FormPanel->height() - top);
    Shirma->setText(texts_->text(QStringLiteral("TNS_NO_ACCESS")));
    Shirma->raise();
    Shirma->show();
    for (auto& [n, b] : buttons) {
        b->hide();
    }
    PageChanged = false;
    ButtonsLaidOut = false;
}

// Keeps the curtain covering FormPanel below the tab bar as the panel resizes. A resize of the
// button box's viewport forces a restack at the next idle pass, since the calculator's place
// depends on the viewport's height. Events are passed on, not consumed.
bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == FormPanel && e->type() == QEvent::Resize && Shirma && !Shirma->isHidden()) {
        const int top = FormPanel->tabBar()->height();
        Shirma->setGeometry(0, top, FormPanel->width(), FormPanel->height() - top);
    }
    if (ButtonBox && watched == ButtonBox->viewport() && e->type() == QEvent::Resize) {
        ButtonsLaidOut = false;
        scheduleIdle();
    }
    return QMainWindow::eventFilter(watched, e);
}

}  // namespace app

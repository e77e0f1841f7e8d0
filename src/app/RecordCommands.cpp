/*
 * Connects the record buttons and two window shortcuts to members of whichever sheet activeSheet_
 * returns at the moment of the click, so no sheet is fixed at construction. run calls the command
 * inside a wait cursor and browse::guarded, moves the grid to the dataset's row, and then calls
 * update. update enables buttons from the shown sheet's view and edit dataset. showButtonsOf
 * controls visibility only. Buttons are looked up by object name with at(), so every name used
 * here must be present in the map.
 */
#include "app/RecordCommands.h"

#include <QAction>
#include <QToolButton>
#include <QWidget>

#include "app/Sheet.h"
#include "app/Sheets.h"
#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "data/Dataset.h"

namespace app {

RecordCommands::RecordCommands(Buttons& buttons, QWidget* window,
                               std::function<Sheet*()> activeSheet)
    : QObject(window), buttons_(buttons), activeSheet_(std::move(activeSheet)) {
    // Each pair binds a button's object name to the Sheet member it runs. The lambda captures the
    // member pointer by value, so each connection keeps its own command.
    const std::pair<const char*, void (Sheet::*)()> commands[] = {
        {"btnFirst", &Sheet::First},   {"btnPrior", &Sheet::Prior},   {"btnNext", &Sheet::Next},
        {"btnLast", &Sheet::Last},     {"btnInsert", &Sheet::Insert}, {"btnSame", &Sheet::Same},
        {"btnDelete", &Sheet::Delete},
    };
    // btnPrint is the window's Preview command (TMainForm::wirePreview).
    for (const auto& [name, command] : commands) {
        connect(buttons_.at(QString::fromLatin1(name)), &QToolButton::clicked, this,
                [this, c = command] { run(c); });
    }
    connect(buttons_.at(QStringLiteral("btnPersonWork")), &QToolButton::clicked, this,
            [this] { run(&Sheet::GiveWork); });
    connect(buttons_.at(QStringLiteral("btnDebts")), &QToolButton::clicked, this,
            [this] { run(&Sheet::Debts); });
    connect(buttons_.at(QStringLiteral("btnNewMonth")), &QToolButton::clicked, this,
            [this] { run(&Sheet::NewMonth); });
    // The data-set actions: they act on the shown sheet's source.
    auto action = [this, window](const char* name, QKeySequence key, void (Sheet::*command)()) {
        auto* a = new QAction(window);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, command] { run(command); });
        window->addAction(a);
    };
    action("Insert", QKeySequence(Qt::CTRL | Qt::Key_N), &Sheet::Insert);
    action("Delete", QKeySequence(Qt::SHIFT | Qt::Key_Delete), &Sheet::Delete);
}

void RecordCommands::run(void (Sheet::*command)()) {
    // When no sheet is shown, nothing runs and update is not called either.
    Sheet* s = activeSheet_();
    if (!s)
        return;
    {
        // The inner block ends the wait cursor before the grid is synced. The command runs inside
        // browse::guarded, so the steps below still follow whatever the command threw.
        browse::WaitCursor wait;
        browse::guarded([&] { (s->*command)(); });
    }
    // A move made on the dataset becomes visible in the grid here. The step is skipped when the
    // sheet has no grid or its view is inactive.
    if (browse::TZarnDBGrid* g = s->grid(); g && s->view() && s->view()->isActive())
        g->setCurrentRow(s->view()->currentRow());
    update();
}

void RecordCommands::update() {
    Sheet* s = activeSheet_();
    data::Dataset* v = s ? s->view() : nullptr;
    data::Dataset* e = s ? s->editDataset() : nullptr;
    // Navigation needs an active view. Insert needs an active edit dataset, and Delete also needs
    // that dataset to be non-empty; these are the same checks Sheet::Insert and Sheet::Delete
    // make.
    const bool browsing = v && v->isActive();
    for (const char* n : {"btnFirst", "btnPrior", "btnNext", "btnLast"})
        buttons_.at(QString::fromLatin1(n))->setEnabled(browsing);
    buttons_.at(QStringLiteral("btnInsert"))->setEnabled(e && e->isActive());
    buttons_.at(QStringLiteral("btnDelete"))->setEnabled(e && e->isActive() && !e->isEmpty());
    buttons_.at(QStringLiteral("btnSame"))->setEnabled(s && s->canSame());
    buttons_.at(QStringLiteral("btnPersonWork"))->setEnabled(s && s->canGiveWork());
    // The account needs a person under the cursor; a new month only an open timesheet.
    buttons_.at(QStringLiteral("btnDebts"))->setEnabled(browsing && !v->isEmpty());
    buttons_.at(QStringLiteral("btnNewMonth"))->setEnabled(browsing);
}

void RecordCommands::showButtonsOf(const SheetInfo& info) {
    auto show = [this](const char* n, bool v) {
        buttons_.at(QString::fromLatin1(n))->setVisible(v);
    };
    for (const char* n : {"btnFirst", "btnPrior", "btnNext", "btnLast", "btnPrint"})
        show(n, info.navigation);
    show("btnInsert", *info.insertDelete);
    show("btnDelete", *info.insertDelete);
    show("btnSame", *info.same);
    show("btnPersonWork", info.extraButtons & kPersonWork);
    show("btnDebts", info.extraButtons & kDebts);
    show("btnNewMonth", info.extraButtons & kNewMonth);
    // When kLeavesReportButtons is set, the three report buttons keep whatever visibility they
    // already had.
    if (!(info.extraButtons & kLeavesReportButtons)) {
        show("btnSecurityApply", info.extraButtons & kSecurityApply);
        show("btnReportPreview", info.extraButtons & kReportPreview);
        show("btnReportWord", info.extraButtons & kReportWord);
    }
    show("btnBackToEntry", false);
    show("btnBackTo", false);
}

}  // namespace app

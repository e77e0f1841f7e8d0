// The window's printouts: the Preview command over the focused grid or the shown month
// chart, shown in the program's one preview.
#include <QAction>
#include <QApplication>
#include <QToolButton>
#include <memory>

#include "app/MainForm.h"
#include "app/Sheet.h"
#include "browse/ErrorBoundary.h"
#include "browse/GridDocument.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"
#include "output/ui/DocumentPreview.h"

namespace app {

void TMainForm::wirePreview() {
    QAction* preview = actions.at(QStringLiteral("Preview"));
    connect(preview, &QAction::triggered, this, &TMainForm::PreviewExecute);
    // The button column's print button is the same command.
    QToolButton* print = buttons.at(QStringLiteral("btnPrint"));
    connect(print, &QToolButton::clicked, preview, &QAction::trigger);
    previewFocusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this] { PreviewUpdate(); });
    PreviewUpdate();
}

browse::TZarnDBGrid* TMainForm::focusedGrid() const {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this)
        return nullptr;
    for (QWidget* w = focus; w && w != this; w = w->parentWidget())
        if (auto* grid = qobject_cast<browse::TZarnDBGrid*>(w))
            return grid;
    return nullptr;
}

void TMainForm::PreviewUpdate() {
    const bool on = focusedGrid() != nullptr;
    actions.at(QStringLiteral("Preview"))->setEnabled(on);
    buttons.at(QStringLiteral("btnPrint"))->setEnabled(on);
}

void TMainForm::PreviewExecute() {
    Sheet* sheet = activeSheet();
    const int page = activePage();
    const QString name = page >= 0 ? FormPanel->widget(page)->objectName() : QString();
    if (sheet && (name == QLatin1String("TabSheetGanttWork") ||
                  name == QLatin1String("TabSheetGanttMaterial"))) {
        // The chart grid takes the focus first; the sheet draws its chart's pages.
        if (browse::TZarnDBGrid* g = sheet->grid())
            g->setFocus();
        browse::WaitCursor wait;
        browse::guarded([sheet] { sheet->Print(); });
        return;
    }
    browse::TZarnDBGrid* grid = focusedGrid();
    if (!grid)
        return;
    // The hourglass goes when the printout is shown, and when it failed.
    browse::WaitCursor wait;
    browse::guarded([&] {
        QString path;
        if (dsObjectTree_ && dsObjectTree_->isActive() && !dsObjectTree_->isEmpty())
            path = dsObjectTree_->field("Path").asString();
        output::ui::showPreview(
            this, [this](const QString& key) { return texts_->text(key); },
            std::make_shared<browse::GridDocument>(*grid, path));
    });
}

}  // namespace app

// The paths of the layout file that the main window keeps for itself (size and place,
// font, rates, the sync button, the left and right columns, the backup names, the
// login name), with the sheets' own paths in between.
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>

#include "app/LayoutStore.h"
#include "app/MainForm.h"
#include "app/SplitterSizes.h"
#include "browse/TablePropForm.h"
#include "security/PasswordDlg.h"

namespace app {

namespace {

QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

bool textBool(const QString& s) {
    return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
}

}  // namespace

void bindWindowLayout(LayoutStore& s, TMainForm& window, const QStringList& sheetPaths) {
    TMainForm* f = &window;
    // 1. the window
    s.bind(
        QStringLiteral("<P>.Height"), [f] { return QString::number(f->normalGeometry().height()); },
        [f](const QString& v) {
            if (int h = v.toInt(); h > 200)
                f->resize(f->width(), h);
        });
    s.bind(
        QStringLiteral("<P>.Left"), [f] { return QString::number(f->normalGeometry().x()); },
        [f](const QString& v) {
            bool ok = false;
            const int x = v.toInt(&ok);
            if (ok)
                f->move(x, f->y());
        });
    s.bind(
        QStringLiteral("<P>.PixelsPerInch"), [f] { return QString::number(f->logicalDpiY()); },
        [](const QString&) {});
    s.bind(
        QStringLiteral("<P>.Top"), [f] { return QString::number(f->normalGeometry().y()); },
        [f](const QString& v) {
            bool ok = false;
            const int y = v.toInt(&ok);
            if (ok)
                f->move(f->x(), y);
        });
    s.bind(
        QStringLiteral("<P>.Width"), [f] { return QString::number(f->normalGeometry().width()); },
        [f](const QString& v) {
            if (int w = v.toInt(); w > 300)
                f->resize(w, f->height());
        });
    s.bind(
        QStringLiteral("<P>.Font"), [f] { return f->font().toString(); },
        [f](const QString& v) {
            QFont font;
            if (font.fromString(v))
                f->setFont(font);
        });
    s.bind(
        QStringLiteral("<P>.WindowState"),
        [f] {
            return f->isMaximized()   ? QStringLiteral("wsMaximized")
                   : f->isMinimized() ? QStringLiteral("wsMinimized")
                                      : QStringLiteral("wsNormal");
        },
        [f](const QString& v) {
            if (v == QLatin1String("wsMaximized")) {
                f->setWindowState(f->windowState() | Qt::WindowMaximized);
            } else if (v == QLatin1String("wsNormal")) {
                f->setWindowState(f->windowState() & ~Qt::WindowMaximized);
            }
        });
    // 2. rates and default currency
    auto bindLabel = [&s](const QString& path, QLabel* l) {
        s.bind(
            path + QStringLiteral(".<P>.Caption"), [l] { return l->text(); },
            [l](const QString& v) { l->setText(v); });
        s.bind(
            path + QStringLiteral(".<P>.Tag"),
            [l] { return QString::number(l->property("tag").toInt()); },
            [l](const QString& v) { l->setProperty("tag", v.toInt()); });
    };
    bindLabel(QStringLiteral("labUSD"), f->labUSD);
    bindLabel(QStringLiteral("labEUR"), f->labEUR);
    // 3. the sync button
    s.bind(
        QStringLiteral("ToolBar.btnSyncTables.<P>.Down"),
        [f] { return boolText(f->btnSyncTables->isChecked()); },
        [f](const QString& v) { f->btnSyncTables->setChecked(textBool(v)); });
    // 4. the left column
    s.bind(
        QStringLiteral("TreePanel.<P>.Width"),
        [f] { return QString::number(f->TreePanel->width()); },
        [f](const QString& v) {
            const int w = v.toInt();
            auto* split = qobject_cast<QSplitter*>(f->TreePanel->parentWidget());
            if (w > 100 && split) {
                QList<int> sizes = split->sizes();
                const int total = sizes.value(0) + sizes.value(1);
                split->setSizes({w, std::max(total - w, 200)});
            }
        });
    auto bindHeight = [&s, f](const QString& path, QWidget* panel) {
        // Gathered here, given to the splitter as one after the whole file was read.
        s.bind(
            path, [panel] { return QString::number(panel->height()); },
            [f, panel](const QString& v) {
                SplitterSizes::of(f->LeftSplitter)->set(f->LeftSplitter->indexOf(panel), v.toInt());
            });
    };
    auto bindVisible = [&s](const QString& path, QWidget* panel) {
        s.bind(
            path, [panel] { return boolText(!panel->isHidden()); },
            [panel](const QString& v) { panel->setVisible(textBool(v)); });
    };
    auto bindSplitter = [&s](const QString& path, QWidget* panel) {
        // The handle shows exactly when the panel below it does.
        s.bind(
            path, [panel] { return boolText(!panel->isHidden()); }, [](const QString&) {});
    };
    bindHeight(QStringLiteral("TreePanel.PanelComplectTree.<P>.Height"), f->PanelComplectTree);
    bindHeight(QStringLiteral("TreePanel.PanelTreeViewTab.<P>.Height"), f->PanelTreeViewTab);
    bindVisible(QStringLiteral("TreePanel.PanelTreeViewTab.<P>.Visible"), f->PanelTreeViewTab);
    bindSplitter(QStringLiteral("TreePanel.Splitter2.<P>.Visible"), f->PanelTreeViewTab);
    bindHeight(QStringLiteral("TreePanel.PanelGroupTree.<P>.Height"), f->PanelGroupTree);
    bindVisible(QStringLiteral("TreePanel.PanelGroupTree.<P>.Visible"), f->PanelGroupTree);
    bindSplitter(QStringLiteral("TreePanel.Splitter3.<P>.Visible"), f->PanelGroupTree);
    bindHeight(QStringLiteral("TreePanel.PanelBrowser.<P>.Height"), f->PanelBrowser);
    bindVisible(QStringLiteral("TreePanel.PanelBrowser.<P>.Visible"), f->PanelBrowser);
    bindSplitter(QStringLiteral("TreePanel.Splitter4.<P>.Visible"), f->PanelBrowser);
    // 5. the right column
    s.bind(
        QStringLiteral("PanelRightToolButtons.ButtonBox.OvcCalculator1.<P>.Visible"),
        [f] { return boolText(!f->OvcCalculator1->isHidden()); },
        [f](const QString& v) {
            f->OvcCalculator1->setVisible(textBool(v));
            f->ButtonsLaidOut = false;
            f->updateToggleChecks();
        });
    s.bind(
        QStringLiteral("PanelRightToolButtons.ButtonBox.Label1.<P>.Caption"),
        [f] { return f->Label1->text(); }, [f](const QString& v) { f->Label1->setText(v); });
    // 6 to 10. what each sheet keeps: its grids, panels and switches, named by its module
    // (or, for a sheet whose module is not built yet, by the sheet table's list).
    for (const QString& p : sheetPaths) {
        s.addPath(p);
    }
    // The names of the last backup and restore.
    s.bind(
        QStringLiteral("SaveDialogBackup.<P>.FileName"),
        [f] { return f->SaveDialogBackupFileName; },
        [f](const QString& v) { f->SaveDialogBackupFileName = v; });
    s.bind(
        QStringLiteral("OpenDialogBackup.<P>.FileName"),
        [f] { return f->OpenDialogBackupFileName; },
        [f](const QString& v) { f->OpenDialogBackupFileName = v; });
    // The name typed last in the login dialog.
    s.bind(
        QStringLiteral("PanelMain.ScrollBox1.editName.<P>.Text"),
        [f] { return f->PasswordDlg->editName()->text(); },
        [f](const QString& v) { f->PasswordDlg->editName()->setText(v); });
    // The table properties dialog: its size, place and the two dividers, under its name.
    if (browse::TTablePropForm* d = f->TablePropForm) {
        for (const QString& p : browse::TTablePropForm::layoutPaths()) {
            s.bind(
                QStringLiteral("TablePropForm.") + p, [d, p] { return d->layoutValue(p); },
                [d, p](const QString& v) { d->setLayoutValue(p, v); });
        }
    }
}

}  // namespace app

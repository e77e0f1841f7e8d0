// Every skin rendered offscreen on the window's own widgets, with the contrasts read
// from the pixels (relative luminance and contrast ratio as WCAG defines them): text at
// least 4.5:1 on its background, disabled text at least 3:1, the selected row of the
// object tree, the section list and a grid at least 3:1 against the rows beside it
// (with the focus on the list and elsewhere), disabled icons no brighter than their
// labels, and the tab bar's scroll arrows drawn at 3:1.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ProgramFolder.h"
#include "app/NotesPanel.h"
#include "browse/GridSource.h"
#include "browse/ZarnDBGrid.h"
#include "tree/TmsDBTreeView.h"

namespace {

double channel(int v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background of an area: the colour of middle lightness among its pixels, which
// the text, a focus frame or a few icon pixels cannot move, and which is the middle tone
// of a gradient.
QColor background(const QImage& image, const QRect& area) {
    std::vector<std::pair<double, QRgb>> pixels;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            pixels.emplace_back(luminance(QColor::fromRgb(c)), c);
        }
    }
    if (pixels.empty())
        return Qt::black;
    std::nth_element(pixels.begin(), pixels.begin() + pixels.size() / 2, pixels.end());
    return QColor::fromRgb(pixels[pixels.size() / 2].second);
}

// The pixel of the area that stands out most from the background: the ink of its text
// or drawing (the middle of a stem is fully covered).
QColor ink(const QImage& image, const QRect& area, const QColor& bg) {
    const QRect r = area.intersected(image.rect());
    QColor best = bg;
    double most = 1.0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            const double k = contrast(c, bg);
            if (k > most) {
                most = k;
                best = c;
            }
        }
    }
    return best;
}

// Pixels of the area at least `ratio` away from the background.
int inkPixels(const QImage& image, const QRect& area, const QColor& bg, double ratio) {
    const QRect r = area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            n += contrast(QColor::fromRgb(image.pixel(x, y)), bg) >= ratio ? 1 : 0;
        }
    }
    return n;
}

// The pictures measured are kept in the folder MARVOLIN_CONTRAST_SHOTS names, if any.
QImage shot(QWidget* w) {
    static int n = 0;
    // Taken from the window, so that what shows through the widget is there too.
    QWidget* top = w->window();
    QImage im = top->grab(QRect(w->mapTo(top, QPoint(0, 0)), w->size()))
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
    const QString keep = qEnvironmentVariable("MARVOLIN_CONTRAST_SHOTS");
    if (!keep.isEmpty()) {
        im.save(QStringLiteral("%1/%2-%3.png")
                    .arg(keep)
                    .arg(++n, 3, 10, QLatin1Char('0'))
                    .arg(w->objectName()));
    }
    return im;
}

struct Measure {
    std::string what;
    double ratio;
    double atLeast;
};

// Text against its own background inside an area.
Measure text(const std::string& what, QWidget* w, const QRect& area, double atLeast = 4.5) {
    const QImage im = shot(w);
    const QColor bg = background(im, area);
    return {what, contrast(ink(im, area, bg), bg), atLeast};
}

// A row of a list against the row beside it, and the text on the row.
std::vector<Measure> selectedRow(const std::string& what, QWidget* view, const QRect& selected,
                                 const QRect& neighbour) {
    const QImage im = shot(view);
    const QColor sel = background(im, selected);
    const QColor other = background(im, neighbour);
    return {{what + ": selected row against the next", contrast(sel, other), 3.0},
            {what + ": text on the selected row", contrast(ink(im, selected, sel), sel), 4.5},
            {what + ": text on an ordinary row", contrast(ink(im, neighbour, other), other), 4.5}};
}

// The left part of a button with an icon beside its text, and the text part.
QRect iconPart(QToolButton* b) {
    return QRect(0, 0, b->iconSize().width() + 8, b->height());
}
QRect textPart(QToolButton* b) {
    return QRect(b->iconSize().width() + 8, 0, b->width() - b->iconSize().width() - 8, b->height());
}

class SkinContrast : public ::testing::TestWithParam<const char*> {};

TEST_P(SkinContrast, TextSelectionDisabledControlsAndArrowsAreLegible) {
    ProgramFolder folder;
    BoxRecorder boxes;
    auto form = folder.makeForm();
    ASSERT_TRUE(form->startUp());
    form->resize(1300, 900);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::qWait(30);
    QAction* skin = form->findChild<QAction*>(QStringLiteral("Skin_") + GetParam());
    ASSERT_NE(skin, nullptr);
    skin->trigger();
    ASSERT_EQ(form->skins().current(), GetParam());
    QTest::qWait(30);

    // A grid of the payments sheet with three rows, the second one current.
    QStandardItemModel rows(3, 2);
    for (int r = 0; r < 3; ++r) {
        rows.setData(rows.index(r, 0), r + 1);
        rows.setData(rows.index(r, 1), QStringLiteral("Штукатурка %1").arg(r + 1));
    }
    rows.setHorizontalHeaderLabels({"ID", "Name_Post"});
    browse::ModelGridSource source(&rows);
    source.setKeyField(0);
    // Made after the rows and their source, so destroyed before them.
    auto grid = std::make_unique<browse::TZarnDBGrid>(form->FormPanel->currentWidget());
    grid->addColumn("ID", "No", 40);
    grid->addColumn("Name_Post", "Работа", 200);
    grid->setSource(&source);
    grid->setGeometry(10, 10, 400, 200);
    grid->show();
    grid->setCurrentRow(1);
    QTest::qWait(30);

    std::vector<Measure> m;
    auto addAll = [&m](const std::vector<Measure>& more) {
        m.insert(m.end(), more.begin(), more.end());
    };
    // Selected rows, with the focus on their list and then elsewhere.
    tree::TmsDBTreeView* objects = form->ComplectTree;
    ASSERT_GE(objects->nodeCount(), 2);
    QTreeWidget* sections = form->TreeViewTab;
    for (QWidget* focus :
         {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(form->Notes->editor())}) {
        const std::string where = focus ? " (focus elsewhere)" : " (focused)";
        objects->setFocus();
        if (focus)
            focus->setFocus();
        addAll(selectedRow("object tree" + where, objects->viewport(),
                           objects->visualItemRect(objects->selectedNode()),
                           objects->visualItemRect(objects->nodeAt(0))));
        sections->setFocus();
        if (focus)
            focus->setFocus();
        addAll(selectedRow("section list" + where, sections->viewport(),
                           sections->visualItemRect(sections->currentItem()),
                           sections->visualItemRect(sections->topLevelItem(1))));
        grid->setFocus();
        if (focus)
            focus->setFocus();
        addAll(selectedRow("grid" + where, grid->viewport(),
                           grid->visualRect(grid->model()->index(1, 1)),
                           grid->visualRect(grid->model()->index(2, 1))));
    }

    // Text of the menu bar, the tabs, the tool bar and the status bar.
    QMenuBar* bar = form->menuBar();
    m.push_back(text("menu bar", bar, bar->actionGeometry(bar->actions().at(0))));
    QTabBar* tabs = form->FormPanel->tabBar();
    const int current = tabs->currentIndex();
    int other = -1;
    for (int i = 0; i < tabs->count(); ++i) {
        if (i != current && tabs->isTabVisible(i)) {
            other = i;
            break;
        }
    }
    ASSERT_GE(other, 0);
    m.push_back(text("selected tab", tabs, tabs->tabRect(current)));
    m.push_back(text("other tab", tabs, tabs->tabRect(other)));
    auto* backup =
        qobject_cast<QToolButton*>(form->ToolBar->widgetForAction(form->actions.at("Backup")));
    ASSERT_NE(backup, nullptr);
    m.push_back(text("tool bar button", backup, textPart(backup)));
    m.push_back(text("status bar", form->statusBar(), form->statusBar()->rect()));

    // A box the user cannot type into is told apart from one they can: its background
    // differs, and what it shows stays legible.
    {
        QLineEdit enabledBox(form->FormPanel->currentWidget());
        QLineEdit disabledBox(form->FormPanel->currentWidget());
        for (QLineEdit* box : {&enabledBox, &disabledBox}) {
            box->setText(QStringLiteral("300,00"));
            box->resize(120, 26);
        }
        enabledBox.move(420, 10);
        disabledBox.move(420, 50);
        disabledBox.setEnabled(false);
        enabledBox.show();
        disabledBox.show();
        QTest::qWait(30);
        const QImage on = shot(&enabledBox);
        const QImage off = shot(&disabledBox);
        const QRect inside = enabledBox.rect().adjusted(3, 3, -3, -3);
        m.push_back({"disabled box background against an enabled one",
                     contrast(background(on, inside), background(off, inside)), 1.1});
        m.push_back(text("disabled box text", &disabledBox, inside, 3.0));
    }

    // Disabled text and icons: a tool bar command and a record button.
    auto* preview =
        qobject_cast<QToolButton*>(form->ToolBar->widgetForAction(form->actions.at("Preview")));
    ASSERT_NE(preview, nullptr);
    ASSERT_FALSE(preview->isEnabled());
    m.push_back(text("disabled tool bar button", preview, textPart(preview), 3.0));
    // The works sheet's "give work" button stays disabled while the object has no works.
    QToolButton* first = form->buttons.at("btnPersonWork");
    ASSERT_FALSE(first->isEnabled());
    ASSERT_TRUE(first->isVisible());
    for (QToolButton* b : {preview, first}) {
        const std::string name =
            b->objectName().isEmpty() ? "Preview" : b->objectName().toStdString();
        const QImage im = shot(b);
        const QColor bg = background(im, b->rect());
        const double label = contrast(ink(im, textPart(b), bg), bg);
        const double icon = contrast(ink(im, iconPart(b), bg), bg);
        m.push_back({name + ": disabled label", label, 3.0});
        // Greyed with its label: the icon is no brighter than the text beside it.
        m.push_back({name + ": disabled label over disabled icon", label / icon, 1.0 / 1.2});
        m.push_back({name + ": disabled icon still seen", icon, 1.3});
    }

    // The tabs of the materials section overflow at this width: the scroll arrows show.
    form->ShowSection(form->texts().text("TNS_MATERIALS"));
    form->resize(1000, 900);
    QTest::qWait(50);
    std::vector<QToolButton*> arrows;
    for (QToolButton* b : tabs->findChildren<QToolButton*>()) {
        if (b->isVisible())
            arrows.push_back(b);
    }
    ASSERT_EQ(arrows.size(), 2u) << "the tabs do not overflow";
    int enabledArrows = 0;
    for (QToolButton* b : arrows) {
        if (!b->isEnabled())
            continue;  // at the start the left arrow has nowhere to go
        ++enabledArrows;
        const QImage im = shot(b);
        const QColor bg = background(im, b->rect());
        m.push_back({"tab scroll arrow", contrast(ink(im, b->rect(), bg), bg), 3.0});
        // A drawn arrow, not a dot.
        m.push_back(
            {"tab scroll arrow pixels / 10", inkPixels(im, b->rect(), bg, 3.0) / 10.0, 1.2});
    }
    EXPECT_EQ(enabledArrows, 1);

    for (const Measure& x : m) {
        SCOPED_TRACE(std::string(GetParam()) + ": " + x.what);
        std::printf("  %-10s %-55s %6.2f (at least %.2f)\n", GetParam(), x.what.c_str(), x.ratio,
                    x.atLeast);
        EXPECT_GE(x.ratio, x.atLeast);
    }
    form->close();
}

INSTANTIATE_TEST_SUITE_P(EverySkin, SkinContrast,
                         ::testing::Values("Office2003", "Meadow", "Graphite"),
                         [](const auto& info) { return std::string(info.param); });

TEST(SkinFolder, EverySkinIsMeasured) {
    const QDir skins(QStringLiteral(MARVOLIN_TEST_SOURCE_DIR) + QStringLiteral("/data/Skins"));
    EXPECT_EQ(skins.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name),
              (QStringList{"Graphite.qss", "Meadow.qss", "Office2003.qss"}));
}

}  // namespace

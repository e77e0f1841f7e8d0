// The preview with a grid printout of two pages and the image viewer with a picture, as
// the user sees them. With MARVOLIN_OUTPUT_SHOTS=FOLDER the windows are kept as
// outui-preview.png (and its second page), outui-image-viewer.png there (run on a real display).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include "browse/GridColumn.h"
#include "browse/GridDocument.h"
#include "browse/GridSource.h"
#include "browse/ZarnDBGrid.h"
#include "output/ui/CustomPreview.h"
#include "output/ui/DocumentPreview.h"
#include "output/ui/ImageBox.h"
#include "output/ui/ImageBoxForm.h"

namespace {

// Saves a picture only when MARVOLIN_OUTPUT_SHOTS names a folder; without it the tests run without
// writing files. mkpath creates missing parent folders. The 400 ms wait lets queued painting
// finish before grab.
void shot(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("MARVOLIN_OUTPUT_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QTest::qWait(400);
    window.grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

// The interface texts of the Russian language file.
QString russian(const QString& key) {
    // The language file is opened on the first call and kept for the run. Keys are read inside its
    // first group, and a key missing there comes back as the key itself.
    static QSettings* file = [] {
        auto* s = new QSettings(
            qEnvironmentVariable("MARVOLIN_SOURCE_DIR") + QStringLiteral("/data/Lang.ini"),
            QSettings::IniFormat);
        s->beginGroup(s->childGroups().value(0));
        return s;
    }();
    return file->value(key, key).toString();
}

}  // namespace

TEST(OutputShots, TheWorksOfAnObjectPrintOnTwoPages) {
    QStandardItemModel rows(0, 6);
    rows.setHorizontalHeaderLabels({"ID_Work", "Name_Post", "Unit", "Amount", "Cost", "Summa"});
    const char* works[] = {"Штукатурка стен",  "Грунтовка",      "Шпатлёвка",
                           "Покраска потолка", "Укладка плитки", "Монтаж гипсокартона",
                           "Электропроводка"};
    double total = 0;
    for (int i = 0; i < 70; ++i) {
        // Amount runs from 5 to 44 and cost from 120 to 419. For example, row i = 0 has 5 × 120 =
        // 600. total adds every row's product, so it is the figure the Summa footer must show.
        const double amount = 5 + (i * 7) % 40, cost = 120 + (i * 13) % 300;
        total += amount * cost;
        QList<QStandardItem*> r;
        for (const QVariant& v : {QVariant(i + 1),
                                  QVariant(QString::fromUtf8(works[i % 7]) +
                                           QStringLiteral(", комната %1").arg(i / 7 + 1)),
                                  QVariant(QStringLiteral("м2")), QVariant(amount), QVariant(cost),
                                  QVariant(amount * cost)}) {
            auto* item = new QStandardItem;
            // Each value is stored under EditRole as the number or text itself, and the columns'
            // display formats such as "0.00" then apply to it.
            item->setData(v, Qt::EditRole);
            r << item;
        }
        rows.appendRow(r);
    }
    browse::ModelGridSource source(&rows);
    source.setKeyField(0);
    browse::TZarnDBGrid grid;
    grid.addColumn("ID_Work", "№", 40);
    grid.addColumn("Name_Post", "Работа|Название", 260);
    grid.addColumn("Unit", "Работа|Ед.", 50);
    grid.addColumn("Amount", "Кол-во", 70)->setDisplayFormat("0.##");
    grid.addColumn("Cost", "Цена", 70)->setDisplayFormat("0.00");
    grid.addColumn("Summa", "Сумма", 90)->setDisplayFormat("0.00");
    grid.setFooterRowCount(1);
    // The one footer row carries the sum of the Summa column.
    grid.columnByField("Summa")->setFooter(0, browse::FooterKind::Sum);
    grid.setSource(&source);

    const QString header = QStringLiteral("Объекты/Дом на Лесной/Квартира 5");
    auto document = std::make_shared<browse::GridDocument>(grid, header);
    // Seventy rows at these column widths must lay out as two pages; the later page checks rely on
    // it.
    ASSERT_EQ(document->pageCount(), 2);
    output::ui::showPreview(nullptr, russian, document);
    auto* preview = output::ui::TfCustomPreview::existingInstance();
    ASSERT_NE(preview, nullptr);
    preview->resize(1100, 760);
    EXPECT_EQ(preview->pageCount(), 2);
    EXPECT_EQ(preview->statusText(), QStringLiteral("Страница 1 из 2"));
    // The last rows and the footer's sum are found on the second page.
    EXPECT_TRUE(preview->findText(QStringLiteral("комната 10")));
    EXPECT_EQ(preview->currentPage(), 2);
    // The total is formatted with two decimals to match Summa's "0.00" format. Finding it on page
    // 2 shows that the footer follows the last rows.
    EXPECT_TRUE(preview->findText(QString::number(total, 'f', 2)));
    EXPECT_EQ(preview->currentPage(), 2);
    shot(*preview, "outui-preview-page2.png");
    // The second page is captured first, then the window goes back to page 1 for the main picture.
    preview->goToPage(1);
    shot(*preview, "outui-preview.png");
    preview->close();
}

TEST(OutputShots, TheImageViewerShowsAPictureFitted) {
    QTemporaryDir dir;
    // A 1600 by 1000 picture of a house, wider and taller than the 900 by 680 viewer, so fitting
    // it must shrink it.
    QImage picture(1600, 1000, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        QLinearGradient sky(0, 0, 0, 1000);
        sky.setColorAt(0, QColor(120, 170, 230));
        sky.setColorAt(1, QColor(235, 240, 250));
        p.fillRect(picture.rect(), sky);
        p.fillRect(QRect(300, 450, 1000, 550), QColor(190, 120, 80));  // a wall
        p.fillRect(QRect(420, 560, 180, 180), QColor(200, 230, 255));  // windows
        p.fillRect(QRect(1000, 560, 180, 180), QColor(200, 230, 255));
        p.fillRect(QRect(720, 700, 160, 300), QColor(90, 60, 40));  // the door
        p.setBrush(QColor(140, 40, 30));
        p.drawPolygon(QPolygon({QPoint(250, 460), QPoint(800, 150), QPoint(1350, 460)}));
    }
    const QString file = dir.filePath(QStringLiteral("house.png"));
    ASSERT_TRUE(picture.save(file));

    output::ui::TImageBoxForm viewer(russian);
    viewer.resize(900, 680);
    viewer.FileName = file;
    viewer.chkFit->click();
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(viewer.Box->imageWidth(), 1600);
    EXPECT_TRUE(viewer.Box->fitToWindow());
    // Fitted into the smaller window, the scale falls below 100.
    EXPECT_LT(viewer.Box->scale(), 100);
    // The size line uses the language file's caption, then ": 1600 x 1000" and a carriage return.
    EXPECT_TRUE(viewer.Box->labelText().startsWith(russian("TNS_IMAGE_SIZE") +
                                                   QStringLiteral(": 1600 x 1000\r")));
    shot(viewer, "outui-image-viewer.png");
}

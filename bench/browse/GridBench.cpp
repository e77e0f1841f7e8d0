// Measurements of the grid on 100 000 rows: opening and painting the first screen,
// scrolling page by page to the end, a client sort by two columns, a filter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cstdlib>
#include <memory>

#include "GeneratedRows.h"
#include "browse/DatasetGridSource.h"
#include "browse/GridSource.h"
#include "browse/RowMarks.h"
#include "browse/ZarnDBGrid.h"
#include "data/MemTable.h"

using namespace browse;

namespace {

// Row count of the large case; the open and paint benchmarks also run 1000 and 10 000 rows to show
// how cost grows with the row count.
constexpr int kRows = 100000;

// Paints the whole grid (titles, rows, footer) into an image, as the screen would.
void paint(TZarnDBGrid& grid, QImage& image) {
    // Clearing first means each measured frame starts from the same blank image.
    image.fill(Qt::white);
    grid.render(&image);
}

// Builds a grid the way every benchmark needs it: columns first, then the row-mark painter and the
// filter row, then a size equal to the 1000×700 images, and the source last. Callers declare the
// source before the grid, so the grid is destroyed first.
std::unique_ptr<TZarnDBGrid> makeGrid(GridSource& source) {
    auto grid = std::make_unique<TZarnDBGrid>();
    defineWorkColumns(*grid);
    grid->drawColumnCell = paintRowMarks;
    grid->setFilterRowVisible(true);
    grid->resize(1000, 700);
    grid->setSource(&source);
    return grid;
}

// Keeps one model per row count for the life of the program and builds it on first request,
// outside any timed loop; operator[] makes an empty pointer for a new count, which triggers the
// build.
GeneratedRows& rows(int n) {
    static std::map<int, std::unique_ptr<GeneratedRows>> made;
    auto& m = made[n];
    if (!m)
        m = std::make_unique<GeneratedRows>(n);
    return *m;
}

// Makes a new grid in each iteration, so the time covers column setup, attaching the source,
// selecting row 0 and one paint.
void BM_OpenAndPaintFirstScreen(benchmark::State& state) {
    GeneratedRows& model = rows(int(state.range(0)));
    ModelGridSource source(&model);
    QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto grid = makeGrid(source);
        grid->setCurrentRow(0);
        paint(*grid, image);
        // Keeps the painted pixels in use so the compiler cannot drop the painting.
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_OpenAndPaintFirstScreen)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(kRows)
    ->Unit(benchmark::kMillisecond);

// Makes the grid once and times only painting, so subtracting this from the open benchmark leaves
// the cost of opening.
void BM_PaintOneScreen(benchmark::State& state) {
    GeneratedRows& model = rows(int(state.range(0)));
    ModelGridSource source(&model);
    auto grid = makeGrid(source);
    grid->setCurrentRow(0);
    QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paint(*grid, image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_PaintOneScreen)->Arg(1000)->Arg(10000)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_ScrollPageByPageToTheEnd(benchmark::State& state) {
    GeneratedRows& model = rows(kRows);
    ModelGridSource source(&model);
    auto grid = makeGrid(source);
    QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = grid->verticalScrollBar();
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        // Each iteration starts at the top and paints one page per step until the bar reaches its
        // maximum. setValue clamps to the range, so the last step lands exactly on the maximum:
        // with maximum 250 and page step 100 the values are 0, 100, 200 and 250, which is four
        // pages.
        bar->setValue(0);
        while (true) {
            paint(*grid, image);
            ++pages;
            if (bar->value() >= bar->maximum())
                break;
            bar->setValue(bar->value() + bar->pageStep());
        }
    }
    // pages holds the last iteration's count. With the iteration-invariant and invert flags, the
    // per-page counter is the elapsed time divided by pages times iterations.
    state.counters["pages"] = pages;
    // Seconds per page ("5m" is five milliseconds).
    state.counters["per_page"] = benchmark::Counter(
        double(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScrollPageByPageToTheEnd)->Unit(benchmark::kMillisecond);

// Multi-sort lets the two markers combine, with FIO ascending first and Summa second. Marks are
// cleared each iteration so they don't pile up, and Summa's direction flips, so each sort starts
// from the order the previous one left and reverses the Summa order within each FIO.
void BM_ClientSortByTwoColumns(benchmark::State& state) {
    GeneratedRows& model = rows(kRows);
    ModelGridSource source(&model);
    auto grid = makeGrid(source);
    grid->setMultiSort(true);
    GridColumn* fio = grid->columnByField("FIO");
    GridColumn* summa = grid->columnByField("Summa");
    bool descending = false;
    for (auto _ : state) {
        grid->clearSortMarks();
        grid->setSortMarker(fio, SortMarker::Ascending);
        grid->setSortMarker(summa, descending ? SortMarker::Descending : SortMarker::Ascending);
        grid->applySort();
        descending = !descending;
    }
}
BENCHMARK(BM_ClientSortByTwoColumns)->Unit(benchmark::kMillisecond);

// '+' matches the text that data gives for active rows. The filtered count is read from the
// source's model; then the filters are cleared and applied again, so each iteration times both
// narrowing and restoring, and the next one starts from all rows.
void BM_FilterExpression(benchmark::State& state) {
    GeneratedRows& model = rows(kRows);
    ModelGridSource source(&model);
    auto grid = makeGrid(source);
    GridColumn* date = grid->columnByField("NDate");
    GridColumn* active = grid->columnByField("Active");
    int shown = 0;
    for (auto _ : state) {
        grid->setFilterExpression(active, "'+'");
        grid->setFilterExpression(date, " >= 1.3.2006 and <= 31.3.2007");
        grid->applyFilter();
        shown = source.model()->rowCount();
        grid->clearFilters();
        grid->applyFilter();
    }
    state.counters["shown"] = shown;
}
BENCHMARK(BM_FilterExpression)->Unit(benchmark::kMillisecond);

// The same on a dataset of the data layer (a memory table of the same rows).
struct DatasetRows {
    data::MemTable table;
    // Copies the 100 000 generated rows into a memory table whose field order matches
    // GeneratedRows::Field, so the column index c in v(c) reads the same field. Active and
    // Commited are one-character text holding "+" or "-", and the date is passed over as year,
    // month and day.
    DatasetRows() {
        GeneratedRows& g = rows(kRows);
        table.addField("ID_Work", jet::ColumnType::Integer);
        table.addField("Name_Post", jet::ColumnType::Text, 255);
        table.addField("FIO", jet::ColumnType::Text, 100);
        table.addField("Unit", jet::ColumnType::Text, 20);
        table.addField("Amount", jet::ColumnType::Double);
        table.addField("Cost", jet::ColumnType::Double);
        table.addField("Summa", jet::ColumnType::Double);
        table.addField("NDate", jet::ColumnType::DateTime);
        table.addField("Active", jet::ColumnType::Text, 1);
        table.addField("Commited", jet::ColumnType::Text, 1);
        table.createTable();
        table.disableControls();
        for (int r = 0; r < g.rowCount(); ++r) {
            // Reads the edit role, which data answers with the same values as the display role.
            auto v = [&](int c) { return g.data(g.index(r, c), Qt::EditRole); };
            QDate d = v(GeneratedRows::NDate).toDate();
            table.appendRecord(
                {jet::Value::integer(v(0).toInt()), jet::Value::text(v(1).toString().toStdString()),
                 jet::Value::text(v(2).toString().toStdString()),
                 jet::Value::text(v(3).toString().toStdString()), jet::Value::real(v(4).toDouble()),
                 jet::Value::real(v(5).toDouble()), jet::Value::real(v(6).toDouble()),
                 jet::Value::date(jet::DateTime{d.year(), d.month(), d.day()}),
                 jet::Value::text(v(8).toString().toStdString()),
                 jet::Value::text(v(9).toString().toStdString())});
        }
        table.enableControls();
        table.setKeyFields("ID_Work");
    }
};

// Built on first call and shared by every dataset benchmark, so anything one benchmark leaves on
// the table is seen by the next.
DatasetRows& datasetRows() {
    static DatasetRows rows;
    return rows;
}

// Unlike the model version, the source is made inside the loop, so building it over the table is
// timed too.
void BM_Dataset_OpenAndPaintFirstScreen(benchmark::State& state) {
    DatasetRows& d = datasetRows();
    QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        DatasetGridSource source(&d.table);
        auto grid = makeGrid(source);
        grid->setCurrentRow(0);
        paint(*grid, image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_Dataset_OpenAndPaintFirstScreen)->Unit(benchmark::kMillisecond);

// Same page walk as the model benchmark, without the per-page counter.
void BM_Dataset_ScrollPageByPageToTheEnd(benchmark::State& state) {
    DatasetRows& d = datasetRows();
    DatasetGridSource source(&d.table);
    auto grid = makeGrid(source);
    QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = grid->verticalScrollBar();
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        bar->setValue(0);
        while (true) {
            paint(*grid, image);
            ++pages;
            if (bar->value() >= bar->maximum())
                break;
            bar->setValue(bar->value() + bar->pageStep());
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Dataset_ScrollPageByPageToTheEnd)->Unit(benchmark::kMillisecond);

void BM_Dataset_ClientSortByTwoColumns(benchmark::State& state) {
    DatasetRows& d = datasetRows();
    DatasetGridSource source(&d.table);
    auto grid = makeGrid(source);
    grid->setMultiSort(true);
    bool descending = false;
    for (auto _ : state) {
        grid->clearSortMarks();
        grid->setSortMarker(grid->columnByField("FIO"), SortMarker::Ascending);
        grid->setSortMarker(grid->columnByField("Summa"),
                            descending ? SortMarker::Descending : SortMarker::Ascending);
        grid->applySort();
        descending = !descending;
    }
    // Clears the sort on the shared table after the loop, so the dataset benchmarks that follow
    // don't start from this order.
    d.table.setSort("");
}
BENCHMARK(BM_Dataset_ClientSortByTwoColumns)->Unit(benchmark::kMillisecond);

void BM_Dataset_FilterExpression(benchmark::State& state) {
    DatasetRows& d = datasetRows();
    DatasetGridSource source(&d.table);
    auto grid = makeGrid(source);
    int shown = 0;
    for (auto _ : state) {
        grid->setFilterExpression(grid->columnByField("Active"), "'+'");
        grid->setFilterExpression(grid->columnByField("NDate"), " >= 1.3.2006 and <= 31.3.2007");
        grid->applyFilter();
        // Here the shown count is taken from the table itself.
        shown = d.table.rowCount();
        grid->clearFilters();
        // Clearing and applying again leaves the shared table unfiltered for the next iteration
        // and for later benchmarks.
        grid->applyFilter();
    }
    state.counters["shown"] = shown;
}
BENCHMARK(BM_Dataset_FilterExpression)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets widgets be made and painted without a display; a platform
    // already set in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The application object has to exist before any grid is made.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

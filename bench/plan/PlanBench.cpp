// Benchmarks of the plan editor: drawing a large plan (done on every mouse
// move, so it must fit a 16 ms frame), picking on it, and loading it from
// the database, which must cost in proportion to the object's own points.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <random>

#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "plan/PlanEditor.h"

namespace {

constexpr int kElems = 1000;
constexpr int kVertices = 20;
constexpr QSize kPlan(1200, 800);

// 1 000 contours of 20 vertices each, random walks over the plan.
void fillPlan(plan::PlanEditor& ed) {
    std::mt19937 random(17);
    std::uniform_int_distribution<int> px(20, kPlan.width() - 20), py(20, kPlan.height() - 20),
        step(-15, 15);
    for (int i = 0; i < kElems; ++i) {
        auto* c = new plan::TLitShape;
        QPoint p(px(random), py(random));
        for (int v = 0; v < kVertices; ++v) {
            c->Points.push_back(p);
            p += QPoint(step(random), step(random));
        }
        c->ID = i + 1;
        ed.SetCurElem(c);
    }
}

struct PlanFixture {
    PlanFixture() {
        path = (dir.path() + "/plan.mdb").toStdString();
        db::createSuppliedDatabase(path);
        connection = jet::Connection::open(path);
        runner = std::make_unique<db::SqlRunner>(*connection);
        db::UpgradeContext context;
        context.languageName = "English";
        db::checkVersionAndUpgrade(*runner, texts, context);
    }
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<jet::Connection> connection;
    std::unique_ptr<db::SqlRunner> runner;
    db::KeyTexts texts;
};

void BM_DrawPlan(benchmark::State& state) {
    PlanFixture f;
    plan::PlanEditor ed(*f.runner, f.texts);
    ed.PlanShown = true;
    ed.resizePlan(kPlan);
    fillPlan(ed);  // the last one stays selected, with its handles
    for (auto _ : state) {
        ed.DrawPlan();
        benchmark::DoNotOptimize(ed.ImageExplic.constBits());
    }
    state.counters["vertices"] = kElems * kVertices;
}
BENCHMARK(BM_DrawPlan)->Unit(benchmark::kMillisecond);

// The same plan area without elements: frame, grid and the copy to the visible plan.
void BM_DrawPlanEmpty(benchmark::State& state) {
    PlanFixture f;
    plan::PlanEditor ed(*f.runner, f.texts);
    ed.PlanShown = true;
    ed.resizePlan(kPlan);
    for (auto _ : state) {
        ed.DrawPlan();
        benchmark::DoNotOptimize(ed.ImageExplic.constBits());
    }
}
BENCHMARK(BM_DrawPlanEmpty)->Unit(benchmark::kMillisecond);

// Positions that hit nothing: every element's nearest point is looked at.
void BM_ElemAtMiss(benchmark::State& state) {
    PlanFixture f;
    plan::PlanEditor ed(*f.runner, f.texts);
    fillPlan(ed);
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ed.ElemAt(-100 - (x++ & 63), -100));
    }
}
BENCHMARK(BM_ElemAtMiss)->Unit(benchmark::kMicrosecond);

// Loading one object's 1 000 contours of 20 points, with the points of
// state.range(0) other objects of the same size in the table; range(1) = 1
// with the index the upgrade makes, 0 without it.
void BM_LoadElems(benchmark::State& state) {
    PlanFixture f;
    jet::Connection& c = *f.connection;
    if (state.range(1) == 0) {
        c.execute("drop index ExplicPointsElem on ExplicPoints;");
    }
    c.begin();
    for (int object = 0; object <= state.range(0); ++object) {
        std::int64_t id = 2;
        if (object > 0) {
            c.execute("insert into ObjectTree (OwnerID, Type, Title) values (1, 1, 'o');");
            id = c.lastInsertId();
        }
        for (int e = 0; e < kElems; ++e) {
            c.execute(
                "insert into Explication (IObject, Name_ExplicElem, ClassName_ExplicElem, "
                "Cycled_ExplicElem, X_ExplicElem, Y_ExplicElem) values (:O, 'c', 'TLitShape', "
                "true, 0, 0);",
                {{"O", jet::Value::integer(id)}});
            const std::int64_t elem = c.lastInsertId();
            for (int v = 0; v < kVertices; ++v) {
                c.execute(
                    "insert into ExplicPoints (IExplicElem, X_ExplicPoint, Y_ExplicPoint, "
                    "PointNum) values (:E, :V, :V, :V);",
                    {{"E", jet::Value::integer(elem)}, {"V", jet::Value::integer(v)}});
            }
        }
    }
    c.commit();
    plan::PlanEditor ed(*f.runner, f.texts);
    ed.setObjectId(2);
    ed.showSheet();
    for (auto _ : state) {
        ed.FreeElems();
        ed.LoadElems();
        benchmark::DoNotOptimize(ed.ElemList.size());
    }
    state.counters["points"] = double(kElems * kVertices);
    state.counters["table_points"] = double(kElems * kVertices * (state.range(0) + 1));
}
BENCHMARK(BM_LoadElems)
    ->Args({0, 1})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The element rows' view on range(1) elements of the shown object with four
// measurements each in 20 dimensions: one column per dimension, one sub-select
// per element and column. range(0) = 1 with the index on
// ExplicParams.IExplicElem the upgrade makes, 0 without it.
constexpr int kViewDimentions = 20;

void fillMeasurements(PlanFixture& f, bool index, int kViewElems) {
    const int kViewMeasurements = 4 * kViewElems;
    jet::Connection& c = *f.connection;
    if (!index) {
        c.execute("drop index ExplicParamsElem on ExplicParams;");
    }
    c.begin();
    for (int e = 0; e < kViewElems; ++e) {
        c.execute(
            "insert into Explication (IObject, Name_ExplicElem, ClassName_ExplicElem, "
            "Cycled_ExplicElem, X_ExplicElem, Y_ExplicElem) values (2, 'b', 'TBadge', true, 0, "
            "0);");
    }
    const std::int64_t first = c.scalar("select min(ID_ExplicElem) from Explication").toInt();
    // The English seeding has 21 dimensions (1 to 21) over six parameters.
    for (int m = 0; m < kViewMeasurements; ++m) {
        c.execute(
            "insert into ExplicParams (IExplicElem, IDimention, Value_ExplicParam) values (:E, "
            ":D, 1.5);",
            {{"E", jet::Value::integer(first + m % kViewElems)},
             {"D", jet::Value::integer(1 + (m / kViewElems * 5 + m % 5) % kViewDimentions)}});
    }
    c.commit();
}

// A new view: dropped, made, and the rows opened on it with their captions.
void BM_RegenerateAndOpen(benchmark::State& state) {
    PlanFixture f;
    fillMeasurements(f, state.range(0) == 1, int(state.range(1)));
    plan::PlanEditor ed(*f.runner, f.texts);
    ed.setObjectId(2);
    std::size_t columns = 0;
    for (auto _ : state) {
        ed.dsExplicView.close();
        ed.ExplicViewText.clear();  // as if the dimensions had changed
        ed.RegenerateExplicView();
        ed.dsExplicView.open();
        benchmark::DoNotOptimize(ed.dsExplicView.recordCount());
        columns = ed.Captions.size();
    }
    state.counters["rows"] = ed.dsExplicView.recordCount();
    state.counters["captions"] = double(columns);
}
BENCHMARK(BM_RegenerateAndOpen)->Args({1, 10000})->Args({1, 1000})->Unit(benchmark::kMillisecond);
// Without the index every sub-select reads all measurements.
BENCHMARK(BM_RegenerateAndOpen)->Args({0, 1000})->Unit(benchmark::kMillisecond)->Iterations(1);

// The same dimensions in use: one grouped query, the view is kept.
void BM_RegenerateUnchanged(benchmark::State& state) {
    PlanFixture f;
    fillMeasurements(f, true, 10000);
    plan::PlanEditor ed(*f.runner, f.texts);
    ed.setObjectId(2);
    ed.RegenerateExplicView();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ed.RegenerateExplicView());
    }
}
BENCHMARK(BM_RegenerateUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The track editor's hot paths: the AI path test's steps without drawing (steps a second), a full
// RedrawAll of full tables through the window, and one pointer move over the canvas.
#include "canvas.h"
#include "frmeditormain.h"
#include "fulltrack.h"
#include "pathtest.h"
#include "qtdesktop.h"
#include "trackcanvas.h"
#include "trackfile.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

using course::bench::FullTrack;
using course::bench::Track;

void BM_PathTestSteps(benchmark::State& state) {
    auto doc = Track(static_cast<int>(state.range(0)));
    course::PathTest run;
    run.Start(*doc);
    for (auto _ : state) {
        // The steps a frame holds at 2,000 a second, and many more: a run that ends starts again.
        for (int i = 0; i < 1000; ++i)
            if (run.Step(*doc, false, nullptr))
                run.Start(*doc);
        // Through a copy: GCC 12 compiles DoNotOptimize of a writable float into a store of whatever
        // a stack slot held, which put the ship far off the track once a frame.
        const float shipX = run.ShipX;
        benchmark::DoNotOptimize(shipX);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["gates"] = static_cast<double>(state.range(0) + 1);
}
BENCHMARK(BM_PathTestSteps)->Name("path_test_steps")->Arg(1)->Arg(6)->Arg(20)->Arg(99);

struct Window {
    wright::QtDesktop desktop;
    course::FrmEditorMain form{desktop};
    Window() {
        form.Start();
        form.Document() = *FullTrack();
        form.RedrawAll();
        QApplication::processEvents();
    }
};

void BM_RedrawAll(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.form.RedrawAll();
        QApplication::processEvents(); // the repaint the redraw asked for
    }
}
BENCHMARK(BM_RedrawAll)->Name("redraw_all_full_tables")->Unit(benchmark::kMillisecond);

// The picture alone, without the lists: what the canvas costs of a redraw.
void BM_DrawTrack(benchmark::State& state) {
    auto doc = FullTrack();
    wright::Canvas canvas;
    canvas.resize(640, 480);
    for (auto _ : state)
        canvas.Execute(course::DrawTrack(*doc, {99, 99, 98}, true));
}
BENCHMARK(BM_DrawTrack)->Name("picture_full_tables")->Unit(benchmark::kMillisecond);

void BM_MouseMove(benchmark::State& state) {
    Window w;
    int x = 0;
    for (auto _ : state) {
        w.form.pic1_MouseMove(x % 640, 240);
        x += 10;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MouseMove)->Name("pointer_move_full_tables")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    windowbench::OffscreenUnlessTold();
    QApplication app(argc, argv);
    return benchtable::Run(argc, argv, [](const benchtable::Reporter& r) {
        // Each gate count against 2 gates, measured side by side in this run.
        for (int paths : {6, 20, 99})
            benchtable::RateRatioRow(r, "path test, " + std::to_string(paths + 1) + " gates against 2",
                                     "path_test_steps/" + std::to_string(paths), "path_test_steps/1",
                                     paths == 99 ? ">= 0.70" : "");
    });
}

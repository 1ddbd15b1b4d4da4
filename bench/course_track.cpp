// The track editor's hot paths: the AI path test's steps without drawing (steps a second), a full
// RedrawAll of full tables through the window, and one pointer move over the canvas.
#include "canvas.h"
#include "frmeditormain.h"
#include "pathtest.h"
#include "qtdesktop.h"
#include "trackcanvas.h"
#include "trackfile.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// Gates spread over the canvas, as many as asked, with centres near the origin so the ship keeps
// crossing them rather than flying off.
std::unique_ptr<course::TrackDocument> Track(int paths) {
    auto doc = std::make_unique<course::TrackDocument>();
    std::mt19937 random(9);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    doc->CheckpointCount = 1;
    doc->Checkpoints[0] = {300, 200, 300, 280};
    doc->PathCount = static_cast<int16_t>(paths);
    for (int i = 0; i <= paths; ++i) {
        const float x = 40 + 560 * u(random), y = 40 + 400 * u(random);
        doc->Paths[static_cast<size_t>(i)] = {x, y - 30, x, y + 30, 0, 0, 0, 0};
    }
    return doc;
}

// The full tables: 100 checkpoints, 100 fences of 101 points, 99 path points.
std::unique_ptr<course::TrackDocument> FullTrack() {
    auto doc = Track(course::MaxCompletePaths);
    std::mt19937 random(4);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    doc->CheckpointCount = course::MaxCheckpoints;
    for (auto& c : doc->Checkpoints)
        c = {640 * u(random), 480 * u(random), 640 * u(random), 480 * u(random)};
    doc->LastFence = course::MaxFences - 1;
    for (auto& f : doc->Fences) {
        f.LastPoint = course::FencePointSlots - 1;
        for (auto& p : f.Points)
            p = {640 * u(random), 480 * u(random)};
    }
    for (auto& p : doc->Paths)
        p.CentreX = 640 * u(random), p.CentreY = 480 * u(random);
    return doc;
}

void BM_PathTestSteps(benchmark::State& state) {
    auto doc = Track(static_cast<int>(state.range(0)));
    course::PathTest run;
    run.Start(*doc);
    for (auto _ : state) {
        // The steps a frame holds at 2,000 a second, and many more: a run that ends starts again.
        for (int i = 0; i < 1000; ++i)
            if (run.Step(*doc, false, nullptr))
                run.Start(*doc);
        benchmark::DoNotOptimize(run.ShipX);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

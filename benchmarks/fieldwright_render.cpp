// The field render at the sizes a designer uses, 256 points: the fast render against the long one that
// computes the field at every pixel, both drawing their segments onto a canvas. Also the whole window's
// render (progress captions and event pumping included). Prints both times and their ratio after the run.
// Before timing anything it holds the fast render to the long one on the tests' table of cases, in this
// build's optimisation, and refuses to time a fast render that draws a different field.
#include "canvas.h"
#include "desktop.h"
#include "field.h"
#include "form1.h"
#include "fullgravset.h"
#include "qtdesktop.h"
#include "rendercases.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

using field::bench::FullSet;

template <bool Fast> void BM_Render(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const auto points = FullSet();
    wright::Canvas canvas;
    canvas.resize(w, h);
    std::vector<field::Segment> segments;
    size_t drawn = 0;
    for (auto _ : state) {
        field::FieldRender render(points, w, h);
        // Drawn as the window draws: the clear, then the segments in one go (the window hands them to
        // the canvas about once a frame, and a render this fast fits in one or two frames).
        wright::DrawList list;
        list.Clear(wright::colour::Black);
        while (!render.Done()) {
            segments.clear();
            if constexpr (Fast)
                render.Column(segments);
            else
                render.ColumnEveryPixel(segments);
            field::AddSegments(segments, list);
        }
        drawn = list.Ops().size() - 1;
        canvas.Execute(list);
    }
    state.counters["segments"] = static_cast<double>(drawn);
}

// The fast render's arithmetic alone, to see what the drawing costs.
void BM_Compute(benchmark::State& state) {
    const auto points = FullSet();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            field::RenderField(points, static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

// The menu entry as the user runs it: clear, columns, captions, events.
void BM_WindowRender(benchmark::State& state) {
    wright::QtDesktop desktop;
    field::Form1 form(desktop);
    form.Start();
    form.DrawingArea()->setFixedSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    form.adjustSize();
    QApplication::processEvents();
    for (const field::GravPoint& p : FullSet())
        form.Document().Append(p);
    for (auto _ : state)
        form.mnuGravRender_Click();
    state.counters["W"] = form.DrawingArea()->width();
    state.counters["H"] = form.DrawingArea()->height();
}

BENCHMARK_TEMPLATE(BM_Render, true)
    ->Name("fast")
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Render, false)
    ->Name("every_pixel")
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_Compute)
    ->Name("fast_compute_only")
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowRender)
    ->Name("window_fast")
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

// Keeps the time of every run so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                std::string name = r.benchmark_name();
                name = name.substr(0, name.find("/iterations:"));
                ms[name] = r.GetAdjustedRealTime();
            }
    }
};

} // namespace

int main(int argc, char** argv) {
    windowbench::OffscreenUnlessTold();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<field::testing::RenderCase> cases = field::testing::RenderCases();
    size_t samples = 0;
    for (const field::testing::RenderCase& c : cases) {
        const std::string difference = field::testing::FirstRenderDifference(c);
        if (!difference.empty()) {
            std::fprintf(stderr, "The fast render differs from the long one: %s\n", difference.c_str());
            return 1;
        }
        samples += field::SampleField(c.points, c.w, c.h).size();
    }
    std::printf("Fast and long renders agree on every Single: %zu cases, %zu segments\n", cases.size(),
                samples);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"640/480", "1920/1080"}) {
        auto fast = reporter.ms.find(std::string("fast/") + size);
        auto slow = reporter.ms.find(std::string("every_pixel/") + size);
        if (fast == reporter.ms.end() || slow == reporter.ms.end())
            continue;
        std::printf("%-9s  fast %8.2f ms   every pixel %9.1f ms   ratio %6.0fx   (both with drawing)\n", size,
                    fast->second, slow->second, slow->second / fast->second);
        auto compute = reporter.ms.find(std::string("fast_compute_only/") + size);
        if (compute != reporter.ms.end())
            std::printf("%-9s  fast without drawing %8.2f ms\n", size, compute->second);
    }
    benchmark::Shutdown();
    return 0;
}

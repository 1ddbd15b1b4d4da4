// The field render at the sizes a designer uses, 256 points: the fast render against the long one that
// computes the field at every pixel, both drawing their segments onto a canvas; the fast render's
// computing alone, against the roofline (as many packed divisions and square roots as it computes, at
// each vector width the processor has); its drawing in two parts, the clear and the segments; and the
// whole window's render (progress captions and event pumping included). The table after the run gives
// the ratios. Before timing anything it holds the fast render to the long one on the tests' table of
// cases, in this build's optimisation, and refuses to time a fast render that draws a different field.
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
#include <immintrin.h>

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
        (void)form.Document().Append(p); // 256 points fit exactly
    for (auto _ : state)
        form.mnuGravRender_Click();
    state.counters["W"] = form.DrawingArea()->width();
    state.counters["H"] = form.DrawingArea()->height();
}

// The drawing of a full-HD render in its two parts: the clear, and the segments (turned into a drawing and
// drawn), on a canvas of the render's size; then both in one drawing, as a render draws them.
void BM_Clear(benchmark::State& state) {
    wright::Canvas canvas;
    canvas.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    wright::DrawList list;
    list.Clear(wright::colour::Black);
    for (auto _ : state)
        canvas.Execute(list);
}

void BM_Segments(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::vector<field::Segment> segments = field::RenderField(FullSet(), w, h);
    wright::Canvas canvas;
    canvas.resize(w, h);
    for (auto _ : state) {
        wright::DrawList list;
        field::AddSegments(segments, list);
        canvas.Execute(list);
    }
    state.counters["segments"] = static_cast<double>(segments.size());
}

void BM_Drawing(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::vector<field::Segment> segments = field::RenderField(FullSet(), w, h);
    wright::Canvas canvas;
    canvas.resize(w, h);
    for (auto _ : state) {
        wright::DrawList list;
        list.Clear(wright::colour::Black);
        field::AddSegments(segments, list);
        canvas.Execute(list);
    }
}

// What the divider allows: as many packed single divisions and square roots as the fast render of the
// full set at 1920 x 1080 computes with `lanes` rows to a register (a column's rows padded to whole
// registers), in eight independent chains, so that only the divider's throughput limits them.
struct DividerWork {
    long long divisions = 0, roots = 0;
};

DividerWork WorkOfRender(int w, int h, int lanes) {
    std::map<int, long long> rowsInColumn;
    for (const field::Sample& s : field::SampleFieldEveryPixel({}, w, h))
        ++rowsInColumn[s.x];
    long long registers = 0;
    for (const auto& [x, rows] : rowsInColumn)
        registers += (rows + lanes - 1) / lanes;
    long long perSource = 0;
    for (const field::GravPoint& p : FullSet())
        perSource += p.Kind == field::KindFlat ? 2 : 3; // dx / d, dy / d, and strength / divisor
    // Then each register's segment ends: the field made a unit vector, one root and two divisions.
    return {registers * (perSource + 2), registers * (static_cast<long long>(FullSet().size()) + 1)};
}

constexpr int Chains = 8;

float Roofline4(DividerWork work) {
    const __m128 c = _mm_set1_ps(1.0000001f);
    __m128 x[Chains];
    for (int k = 0; k < Chains; ++k)
        x[k] = _mm_set1_ps(1.0f + 0.001f * static_cast<float>(k));
    for (long long i = 0; i < work.divisions; i += Chains)
        for (int k = 0; k < Chains; ++k)
            x[k] = _mm_div_ps(c, x[k]);
    for (long long i = 0; i < work.roots; i += Chains)
        for (int k = 0; k < Chains; ++k)
            x[k] = _mm_sqrt_ps(x[k]);
    __m128 sum = x[0];
    for (int k = 1; k < Chains; ++k)
        sum = _mm_add_ps(sum, x[k]);
    return _mm_cvtss_f32(sum);
}

__attribute__((target("avx"))) float Roofline8(DividerWork work) {
    const __m256 c = _mm256_set1_ps(1.0000001f);
    __m256 x[Chains];
    for (int k = 0; k < Chains; ++k)
        x[k] = _mm256_set1_ps(1.0f + 0.001f * static_cast<float>(k));
    for (long long i = 0; i < work.divisions; i += Chains)
        for (int k = 0; k < Chains; ++k)
            x[k] = _mm256_div_ps(c, x[k]);
    for (long long i = 0; i < work.roots; i += Chains)
        for (int k = 0; k < Chains; ++k)
            x[k] = _mm256_sqrt_ps(x[k]);
    __m256 sum = x[0];
    for (int k = 1; k < Chains; ++k)
        sum = _mm256_add_ps(sum, x[k]);
    return _mm256_cvtss_f32(sum);
}

__attribute__((target("avx512f"))) float Roofline16(DividerWork work) {
    const __m512 c = _mm512_set1_ps(1.0000001f);
    __m512 x[Chains];
    for (int k = 0; k < Chains; ++k)
        x[k] = _mm512_set1_ps(1.0f + 0.001f * static_cast<float>(k));
    for (long long i = 0; i < work.divisions; i += Chains)
        for (int k = 0; k < Chains; ++k)
            x[k] = _mm512_div_ps(c, x[k]);
    // The zero-masking root with every lane kept: the plain form trips a false -Wmaybe-uninitialized.
    for (long long i = 0; i < work.roots; i += Chains)
        for (int k = 0; k < Chains; ++k)
            x[k] = _mm512_maskz_sqrt_ps(static_cast<__mmask16>(0xFFFF), x[k]);
    __m512 sum = x[0];
    for (int k = 1; k < Chains; ++k)
        sum = _mm512_add_ps(sum, x[k]);
    alignas(64) float lanes[16];
    _mm512_store_ps(lanes, sum);
    return lanes[0] + lanes[15];
}

void BM_Roofline(benchmark::State& state) {
    const int lanes = static_cast<int>(state.range(0));
    if ((lanes == 8 && !__builtin_cpu_supports("avx")) ||
        (lanes == 16 && !__builtin_cpu_supports("avx512f"))) {
        state.SkipWithError("this processor has no vector unit of that width");
        return;
    }
    const DividerWork work = WorkOfRender(1920, 1080, lanes);
    for (auto _ : state) {
        float r = lanes == 16 ? Roofline16(work) : lanes == 8 ? Roofline8(work) : Roofline4(work);
        benchmark::DoNotOptimize(r);
    }
    state.counters["divisions"] = static_cast<double>(work.divisions);
    state.counters["roots"] = static_cast<double>(work.roots);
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
    ->Iterations(1)
    ->Repetitions(1);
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

BENCHMARK(BM_Roofline)->Name("roofline")->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clear)->Name("clear")->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Segments)->Name("segments")->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drawing)->Name("drawing")->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    windowbench::OffscreenUnlessTold();
    QApplication app(argc, argv);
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
    return benchtable::Run(argc, argv, [](const benchtable::Reporter& r) {
        using benchtable::Row;
        // The computing against the divider's limit at the best width this processor has.
        const benchtable::Figure* compute = r.Find("fast_compute_only/1920/1080");
        const benchtable::Figure* best = nullptr;
        std::string bestName;
        for (const auto& [name, figure] : r.figures)
            if (name.rfind("roofline/", 0) == 0 && (!best || figure.ms < best->ms)) {
                best = &figure;
                bestName = name;
            }
        if (compute && best)
            Row("field computing 1920x1080 against the best roofline (" + bestName + ")",
                benchtable::Format("%.3f ms", compute->ms),
                benchtable::Format("%.2fx", compute->ms / best->ms), "<= 1.15");
        // The drawing, clear included, as a render hands it to the canvas (one list: the canvas clears
        // and draws band by band), and its two parts timed apart, to see which one a machine finds slow.
        benchtable::TimeRatioRow(r,
                                 "field drawing 1920x1080 (clear and segments in one list) against computing",
                                 "drawing/1920/1080", "fast_compute_only/1920/1080", "<= 0.25");
        const benchtable::Figure* clear = r.Find("clear/1920/1080");
        const benchtable::Figure* segments = r.Find("segments/1920/1080");
        if (compute && clear && segments)
            Row("field drawing 1920x1080 (clear + segments, timed apart) against computing",
                benchtable::Format("%.3f ms", clear->ms + segments->ms),
                benchtable::Format("%.2fx", (clear->ms + segments->ms) / compute->ms));
        benchtable::TimeRatioRow(r, "field window's render 1920x1080 against the render it wraps",
                                 "window_fast/1920/1080", "fast/1920/1080", "<= 1.30");
        for (const char* size : {"640/480", "1920/1080"})
            benchtable::TimeRatioRow(r, std::string("field long render against the fast one, ") + size,
                                     std::string("every_pixel/") + size, std::string("fast/") + size);
    });
}

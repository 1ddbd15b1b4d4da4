// `wright lap`: steps of the AI path test a second, without a window.
#include "lap.h"
#include "pathtest.h"
#include "track.h"

#include "benchtable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A track as designers make them: a checkpoint and 20 AI path points around an oval, each gate across
// the course with its centre at the origin, so the ship steers for the gates' middles.
std::unique_ptr<course::TrackDocument> OvalTrack(int gates) {
    auto doc = std::make_unique<course::TrackDocument>();
    auto at = [](double angle, double r) {
        return std::pair<float, float>{static_cast<float>(320 + std::cos(angle) * r * 1.3),
                                       static_cast<float>(240 + std::sin(angle) * r)};
    };
    auto [x1, y1] = at(0, 120);
    auto [x2, y2] = at(0, 200);
    doc->Checkpoints()[0] = {x1, y1, x2, y2};
    doc->SetCheckpointCount(1);
    for (int i = 0; i < gates; ++i) {
        // A quarter of the spacing on, so that a circuit of one point does not put its gate on the line
        // from the start to it, where the ship would fly along the gate and never cross it.
        const double angle = 2 * M_PI * (i + 1.25) / (gates + 1);
        auto [ix, iy] = at(angle, 120);
        auto [ox, oy] = at(angle, 200);
        doc->Paths()[static_cast<size_t>(i)] = {ix, iy, ox, oy, 0, 0, 0, 0};
    }
    doc->SetPathCount(static_cast<int16_t>(gates));
    return doc;
}

// Steps a second over whole laps of the oval (the run ends at the last gate and starts again).
void BM_LapSteps(benchmark::State& state) {
    auto doc = OvalTrack(static_cast<int>(state.range(0)));
    long long steps = 0;
    bool finished = true;
    for (auto _ : state) {
        wright::cli::LapResult lap = wright::cli::RunLap(*doc, 1'000'000, nullptr);
        steps += lap.steps;
        finished = finished && lap.finished;
        const float topSpeed = lap.topSpeed; // a copy: see course_track.cpp
        benchmark::DoNotOptimize(topSpeed);
    }
    if (!finished)
        state.SkipWithError("the oval lap did not finish");
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_LapSteps)->Arg(1)->Arg(20)->Arg(99)->Unit(benchmark::kMillisecond);

// The editor's step alone, without what `wright lap` records: the baseline of the figure above.
void BM_PathTestStepsAlone(benchmark::State& state) {
    auto doc = OvalTrack(static_cast<int>(state.range(0)));
    long long steps = 0;
    for (auto _ : state) {
        course::PathTest test;
        test.Start(*doc);
        while (!test.Step(*doc, false, nullptr) && steps < 1'000'000'000)
            ++steps;
        ++steps;
        const float shipX = test.ShipX;
        benchmark::DoNotOptimize(shipX);
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_PathTestStepsAlone)->Arg(1)->Arg(20)->Arg(99)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return benchtable::Run(argc, argv, [](const benchtable::Reporter& r) {
        // A closed circuit of 99 path points against one of a single point (2 gates), in this run.
        benchtable::RateRatioRow(r, "circuit, wright lap, 100 gates against 2", "BM_LapSteps/99",
                                 "BM_LapSteps/1", ">= 0.70");
        benchtable::RateRatioRow(r, "circuit, path test alone, 100 gates against 2",
                                 "BM_PathTestStepsAlone/99", "BM_PathTestStepsAlone/1", ">= 0.70");
    });
}

// Keeping the track editor's fullest track against a crash: what the window's thread pays (a snapshot
// sharing the last one's fences, with the window's few facts), what the worker does (the .Track file
// and facts in memory, then the entry written whole), and taking it up again.
#include "fulltrack.h"
#include "trackrecovery.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace course;
namespace fs = std::filesystem;

namespace {

KeptTrackWindow Kept(const TrackDocument& doc, const TrackSnapshot& last) {
    KeptTrackWindow kept;
    kept.Track = SnapshotTrack(doc, last);
    kept.FilePath = "/home/designer/Rally/Full.Track";
    kept.FileLabel = "Full.Track";
    kept.Mode = AddFencePoints;
    kept.Track.Selected = {3, 50, 7};
    return kept;
}

// On the window's thread, once per keeping: the snapshot after one fence point moved since the last.
void BM_SnapshotForKeeping(benchmark::State& state) {
    auto doc = bench::FullTrack();
    TrackSnapshot last = SnapshotTrack(*doc, {});
    for (auto _ : state) {
        doc->Fences()[50].Points[10].X += 1;
        KeptTrackWindow kept = Kept(*doc, last);
        last = kept.Track;
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_SnapshotForKeeping)->Unit(benchmark::kMicrosecond);

// On the worker: the track as its file and facts in memory.
void BM_KeepFullTrack(benchmark::State& state) {
    auto doc = bench::FullTrack();
    const KeptTrackWindow kept = Kept(*doc, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(KeepTrackWindow(kept));
}
BENCHMARK(BM_KeepFullTrack)->Unit(benchmark::kMillisecond);

// On the worker: the same, written to disk as a new generation of the entry.
void BM_KeepAndWriteFullTrack(benchmark::State& state) {
    auto doc = bench::FullTrack();
    const KeptTrackWindow kept = Kept(*doc, {});
    const fs::path entry = fs::temp_directory_path() / ("track-recovery-bench-" + std::to_string(::getpid()));
    for (auto _ : state)
        wright::WriteRecoveryEntry(entry.string(), KeepTrackWindow(kept));
    fs::remove_all(entry);
}
BENCHMARK(BM_KeepAndWriteFullTrack)->Unit(benchmark::kMillisecond);

// Recover: the entry read back into the window's track.
void BM_TakeUpFullTrack(benchmark::State& state) {
    auto doc = bench::FullTrack();
    const wright::RecoveryDocument entry = KeepTrackWindow(Kept(*doc, {}));
    for (auto _ : state)
        benchmark::DoNotOptimize(TakeUpTrackWindow(entry, "recovered.Track", {}));
}
BENCHMARK(BM_TakeUpFullTrack)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Keeping the junk editor's largest tree against a crash: what the window's thread pays (a snapshot
// sharing the history's pieces), what the worker does (the .Junk files and facts in memory, then the
// entry written whole), and taking it up again.
#include "junkrecovery.h"
#include "largestjunktree.h"

#include "benchtable.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace scrap;
namespace fs = std::filesystem;

namespace {

const JunkWindowFacts Window{"Rock", "Rock", "_Rock.Junk", "/home/designer/junk", "Qurzo Junk Editor - Rock",
                             {}};

// On the window's thread, once per keeping: the snapshot after one vertex changed since the last one.
void BM_SnapshotForKeeping(benchmark::State& state) {
    JunkDocument d = bench::LargestTree();
    JunkSnapshot last = d.Snapshot({});
    for (auto _ : state) {
        d.Piece(150).LastIndex = static_cast<int16_t>(d.Piece(150).LastIndex == 100 ? 99 : 100);
        last = d.Snapshot(last);
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(BM_SnapshotForKeeping)->Unit(benchmark::kMicrosecond);

// On the worker: the tree as files and facts in memory.
void BM_KeepLargestTree(benchmark::State& state) {
    const JunkDocument d = bench::LargestTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(KeepJunkTree(d, Window));
}
BENCHMARK(BM_KeepLargestTree)->Unit(benchmark::kMillisecond);

// On the worker: the same, written to disk as a new generation of the entry.
void BM_KeepAndWriteLargestTree(benchmark::State& state) {
    const JunkDocument d = bench::LargestTree();
    const fs::path entry = fs::temp_directory_path() / ("junk-recovery-bench-" + std::to_string(::getpid()));
    for (auto _ : state)
        wright::WriteRecoveryEntry(entry.string(), KeepJunkTree(d, Window));
    fs::remove_all(entry);
}
BENCHMARK(BM_KeepAndWriteLargestTree)->Unit(benchmark::kMillisecond);

// Recover: the entry read back into a tree.
void BM_TakeUpLargestTree(benchmark::State& state) {
    const wright::RecoveryDocument kept = KeepJunkTree(bench::LargestTree(), Window);
    for (auto _ : state)
        benchmark::DoNotOptimize(TakeUpJunkTree(kept, "recovered work"));
}
BENCHMARK(BM_TakeUpLargestTree)->Unit(benchmark::kMillisecond);

} // namespace

WRIGHT_BENCHMARK_MAIN()

// Undo and redo at the track editor's full tables, redraw included, and what 1,000 single-point edits
// cost the history in memory.
#include "frmeditormain.h"
#include "fulltrack.h"
#include "qtdesktop.h"
#include "trackfile.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>
#include <unistd.h>

using namespace course;
namespace fs = std::filesystem;

namespace {

// The window holding the full tables (100 checkpoints, 100 fences of 101 points, 99 path points),
// opened from a file named on the command line as a designer would, in the Add to Border mode, with
// nothing to undo yet.
struct FullWindow {
    wright::QtDesktop desktop;
    FrmEditorMain form{desktop};
    fs::path file;

    FullWindow() {
        std::string name = "course-undo-bench-";
        name += std::to_string(::getpid());
        name += ".Track";
        file = fs::temp_directory_path() / name;
        WriteTrackFile(file.string(), *bench::FullTrack());
        form.Start(file.string());
        form.findChild<QRadioButton*>("Opt1_1")->click();
        QApplication::processEvents();
    }
    ~FullWindow() { fs::remove(file); }

    // Backspace with the fence selected in the list: its last point taken back, one step.
    void TakeBackPointOf(int fence) {
        form.findChild<QListWidget*>("List2")->setCurrentRow(fence);
        form.Form_KeyDown(Qt::Key_Backspace);
    }
    bool Full() {
        const TrackDocument& d = form.Document();
        return d.CheckpointCount() == MaxCheckpoints && d.LastFence() == MaxFences - 1 &&
               d.PathCount() == MaxCompletePaths && d.Fences()[0].LastPoint() == FencePointSlots - 1;
    }
};

// One undo and one redo of a single-point edit: the track put back, the three lists refilled, the
// boxes set and the canvas redrawn, twice; then the repaint they asked for.
void BM_UndoRedoFullTrack(benchmark::State& state) {
    FullWindow window;
    if (!window.Full() || window.form.Session().History().Count() != 0) {
        state.SkipWithError("the full track did not load");
        return;
    }
    window.TakeBackPointOf(50);
    for (auto _ : state) {
        window.form.Undo();
        window.form.Redo();
        QApplication::processEvents();
    }
    if (window.form.Session().History().Count() != 1)
        state.SkipWithError("no step to undo");
}
BENCHMARK(BM_UndoRedoFullTrack)->Name("undo_redo_full_tables")->Unit(benchmark::kMillisecond);

// The heap the history holds after 1,000 single-point edits (Backspace) spread over the fences.
void BM_HistoryOf1000Edits(benchmark::State& state) {
    for (auto _ : state) {
        FullWindow window;
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 1000; ++i)
            window.TakeBackPointOf((i * 7) % MaxFences);
        const size_t after = mallinfo2().uordblks;
        state.counters["history_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
        state.counters["steps"] = window.form.Session().History().Count();
    }
}
BENCHMARK(BM_HistoryOf1000Edits)->Name("history_of_1000_edits")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

WRIGHT_WINDOW_BENCHMARK_MAIN()

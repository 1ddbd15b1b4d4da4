// Undo and redo at the 2do editor's largest document (200 meshes of 101 vertices), redraw included, and
// what 1,000 single-vertex edits cost the history in memory.
#include "frm2do.h"
#include "largestmeshes.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace outline;

namespace {

// Makes the mesh in the row the current one, as a click on its list entry does (no step).
void Select(Frm2do& form, int row) {
    form.List1()->setCurrentRow(row);
    form.List1_Click();
}

bool Largest(const Frm2do& form) {
    if (form.Meshes().size() != static_cast<size_t>(bench::MeshCount))
        return false;
    for (const MeshRecord& m : form.Meshes())
        if (!m.IsFull())
            return false;
    return true;
}

// One undo and one redo of one added vertex: every mesh and list entry put back, the preview, the
// canvas, the vertex text and the clipboard redrawn, twice; then the repaint they asked for.
void BM_UndoRedoLargestMeshes(benchmark::State& state) {
    bench::LargestMeshesWindow window;
    Frm2do& form = window.form;
    if (!Largest(form)) {
        state.SkipWithError("the meshes did not load");
        return;
    }
    // Room for the vertex: the mesh's last one taken off before the history starts.
    Select(form, 100);
    form.Command5_Click();
    form.Session().History().Reset();
    form.BigPic_MouseDown(Qt::LeftButton, 200, 120);
    if (!Largest(form) || form.Session().History().Count() != 1) {
        state.SkipWithError("no vertex added");
        return;
    }
    QApplication::processEvents();
    for (auto _ : state) {
        form.Session().Undo();
        form.Session().Redo();
        QApplication::processEvents();
    }
    if (form.Session().History().Count() != 1 || !Largest(form))
        state.SkipWithError("undo and redo did not end where they began");
}
BENCHMARK(BM_UndoRedoLargestMeshes)->Name("undo_redo_200x101")->Unit(benchmark::kMillisecond);

// The heap the history holds after 1,000 single-vertex edits (Delete Vertex) spread over the meshes.
void BM_HistoryOf1000Edits(benchmark::State& state) {
    for (auto _ : state) {
        bench::LargestMeshesWindow window;
        Frm2do& form = window.form;
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 1000; ++i) {
            Select(form, (i * 7) % bench::MeshCount);
            form.Command5_Click();
        }
        const size_t after = mallinfo2().uordblks;
        state.counters["history_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
        state.counters["steps"] = form.Session().History().Count();
    }
}
BENCHMARK(BM_HistoryOf1000Edits)->Name("history_of_1000_edits")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

WRIGHT_WINDOW_BENCHMARK_MAIN()

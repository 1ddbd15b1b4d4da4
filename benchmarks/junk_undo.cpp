// Undo and redo at the junk editor's largest document, redraw included, and what 1,000 single-vertex
// edits cost the history in memory.
#include "form1.h"
#include "junktree.h"
#include "largestjunktree.h"
#include "qtdesktop.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>

using namespace scrap;
namespace fs = std::filesystem;

namespace {

// The real desktop, but messages (the over-300 message that ends the load) are answered at once.
class BenchDesktop : public wright::QtDesktop {
public:
    wright::MessageAnswer ShowMessage(QWidget*, const std::string&, wright::MessageIcon,
                                      wright::MessageButtons, const std::string&) override {
        return wright::MessageAnswer::Ok;
    }
};

// The window holding the largest tree, loaded as a designer would, with nothing to undo yet.
struct LargestWindow {
    BenchDesktop desktop;
    Form1 form{desktop};
    fs::path dir;

    LargestWindow() {
        JunkDocument d = bench::LargestTree();
        dir = fs::temp_directory_path() / ("junk-undo-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        WritePlannedFiles(dir.string(), d, PlanTreeSave(d));
        form.show();
        form.RootName = "Rock";
        form.LoadJunkTree(dir.string(), "_Rock.Junk");
        form.Session().History().Reset();
    }
    ~LargestWindow() {
        // The edits were benchmark's, not a designer's: nothing is kept for a recovery.
        form.Session().Recovery().Forget();
        form.Session().Recovery().WaitForWorker();
        fs::remove_all(dir);
    }
    // One vertex taken off a piece, as the Delete Vertex button does.
    void DeleteVertexOf(int piece) {
        (void)form.Document().SetCurrentPiece(piece);
        form.cmdDrawDel_Click();
    }
};

// One undo and one redo of a single-vertex edit: the tree put back, the tree view rebuilt, the boxes
// filled and the canvas redrawn, twice.
void BM_UndoRedoLargestTree(benchmark::State& state) {
    LargestWindow window;
    window.DeleteVertexOf(150);
    for (auto _ : state) {
        window.form.Undo();
        window.form.Redo();
        QApplication::processEvents();
    }
    if (window.form.Session().History().Count() != 1)
        state.SkipWithError("no step to undo");
}
BENCHMARK(BM_UndoRedoLargestTree)->Unit(benchmark::kMillisecond);

// The heap the history holds after 1,000 single-vertex edits spread over the tree's pieces.
void BM_HistoryOf1000Edits(benchmark::State& state) {
    for (auto _ : state) {
        LargestWindow window;
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 1000; ++i)
            window.DeleteVertexOf(1 + (i * 7) % 301);
        const size_t after = mallinfo2().uordblks;
        state.counters["history_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
        state.counters["steps"] = window.form.Session().History().Count();
    }
}
BENCHMARK(BM_HistoryOf1000Edits)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

WRIGHT_WINDOW_BENCHMARK_MAIN()

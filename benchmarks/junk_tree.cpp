// The junk editor at its largest document: 301 pieces of 101 slots each.
#include "canvas.h"
#include "form1.h"
#include "junkcanvas.h"
#include "junktree.h"
#include "largestjunktree.h"
#include "paths.h"
#include "qtdesktop.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

using namespace scrap;
namespace fs = std::filesystem;
using scrap::bench::LargestTree;

namespace {

fs::path WriteTree(JunkDocument& d) {
    fs::path dir = fs::temp_directory_path() / ("junk-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WritePlannedFiles(dir.string(), d, PlanTreeSave(d));
    return dir;
}

void BM_BuildJunkCanvas(benchmark::State& state) {
    JunkDocument d = LargestTree();
    for (auto _ : state) {
        wright::DrawList list = BuildJunkCanvas(d, CanvasSize, CanvasSize, "");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_BuildJunkCanvas)->Unit(benchmark::kMillisecond);

// The whole redraw as the window does it: the list built and executed on the canvas.
void BM_DrawJunkCanvas(benchmark::State& state) {
    wright::QtDesktop desktop;
    Form1 form(desktop);
    form.Document() = LargestTree();
    for (auto _ : state)
        form.DrawJunkCanvas();
}
BENCHMARK(BM_DrawJunkCanvas)->Unit(benchmark::kMillisecond);

void BM_WriteThenRead301Files(benchmark::State& state) {
    JunkDocument d = LargestTree();
    for (auto _ : state) {
        fs::path dir = WriteTree(d);
        JunkDocument back;
        ChainResult r = ReadJunkChain(dir.string(), "_Rock.Junk", "Rock", back);
        if (!r.taken || back.PieceCount() != 301)
            state.SkipWithError("the tree did not come back whole");
        fs::remove_all(dir);
    }
}
BENCHMARK(BM_WriteThenRead301Files)->Unit(benchmark::kMillisecond);

// The real desktop, but messages are counted instead of waiting for a click.
class BenchDesktop : public wright::QtDesktop {
public:
    wright::MessageAnswer ShowMessage(QWidget*, const std::string&, wright::MessageIcon,
                                      wright::MessageButtons, const std::string&) override {
        ++messages;
        return wright::MessageAnswer::Ok;
    }
    int messages = 0;
};

// A load through the window: tree view filled file by file, events let run between files. A chain
// of 301 files ends with the over-300 message, which is answered at once here.
void BM_LoadJunkTree301(benchmark::State& state) {
    JunkDocument d = LargestTree();
    d.RenameTree("Rock");
    fs::path dir = WriteTree(d);
    BenchDesktop desktop;
    Form1 form(desktop);
    form.show();
    for (auto _ : state) {
        form.RootName = "Rock";
        if (!form.LoadJunkTree(dir.string(), "_Rock.Junk") || form.Document().PieceCount() != 301)
            state.SkipWithError("the tree did not load");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadJunkTree301)->Unit(benchmark::kMillisecond);

} // namespace

WRIGHT_WINDOW_BENCHMARK_MAIN()

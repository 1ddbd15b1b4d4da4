// Undo and redo at the gravity editor's largest set (256 points), redraw included.
#include "form1.h"
#include "fullgravset.h"
#include "qtdesktop.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace field;
namespace fs = std::filesystem;

namespace {

// The real desktop, with the open dialog and the strength prompt answered at once.
class BenchDesktop : public wright::QtDesktop {
public:
    std::string file;
    wright::FileChoice ShowOpenDialog(const wright::FileDialogRequest&) override {
        return wright::FileChoice::Chosen(file, file);
    }
    std::string InputBox(QWidget*, const std::string&, const std::string&, const std::string&) override {
        return "5";
    }
};

// The window with 255 points opened from a file (and their field rendered), and the 256th placed with
// a click: the one step there is to undo.
struct FullWindow {
    BenchDesktop desktop;
    Form1 form{desktop};

    FullWindow() {
        std::string name = "field-undo-bench-";
        name += std::to_string(::getpid());
        name += ".grav";
        desktop.file = (fs::temp_directory_path() / name).string();
        const std::vector<GravPoint> points = bench::FullSet();
        GravDocument d;
        d.Restore({points.begin(), points.end() - 1});
        WriteGravFile(desktop.file, d);
        form.Start();
        QApplication::processEvents();
        form.mnuFileOpen_Click();
        form.Session().History().Reset();
        form.Form_MouseDown(Qt::LeftButton, Qt::NoModifier, 320, 240);
        QApplication::processEvents();
    }
    ~FullWindow() { fs::remove(desktop.file); }
};

// One undo and one redo of a placed point: the points put back and drawn alone on a cleared area,
// twice; then the repaint they asked for.
void BM_UndoRedoFullSet(benchmark::State& state) {
    FullWindow window;
    if (!window.form.Document().IsFull() || window.form.Session().History().Count() != 1) {
        state.SkipWithError("the set did not fill");
        return;
    }
    for (auto _ : state) {
        window.form.Session().Undo();
        window.form.Session().Redo();
        QApplication::processEvents();
    }
    if (!window.form.Document().IsFull() || window.form.Session().History().Count() != 1)
        state.SkipWithError("undo and redo did not end where they began");
}
BENCHMARK(BM_UndoRedoFullSet)->Name("undo_redo_256_points")->Unit(benchmark::kMillisecond);

} // namespace

WRIGHT_WINDOW_BENCHMARK_MAIN()

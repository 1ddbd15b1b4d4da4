// The 2do editor's full redraw (preview, canvas with grid, vertex text and clipboard) with 200 checked
// meshes of 101 vertices each, as the window runs it after every click; and its parts.
#include "canvas.h"
#include "frm2do.h"
#include "meshcanvas.h"
#include "meshfile.h"
#include "qtdesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

constexpr int MeshCount = 200;

// Outlines such as a designer draws: 101 vertices round a centre, each mesh of its own size and place.
std::vector<outline::MeshRecord> Meshes() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<outline::MeshRecord> meshes(MeshCount);
    for (auto& m : meshes) {
        m.MakeEmpty();
        const float radius = 8 + 30 * u(random);
        const float cx = std::floor(20 * u(random) - 10), cy = std::floor(20 * u(random) - 10);
        for (int i = 0; i < outline::MaxVertices; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / outline::MaxVertices;
            const float r = radius * (0.8f + 0.4f * u(random));
            m.AddVertex(std::clamp(std::floor(cx + r * std::cos(a)), -51.0f, 49.0f),
                        std::clamp(std::floor(cy + r * std::sin(a)), -51.0f, 49.0f));
        }
    }
    return meshes;
}

// The real desktop, with the start-up name and the open dialog answered so the window fills itself.
class BenchDesktop : public wright::QtDesktop {
public:
    std::vector<std::string> files;
    size_t next = 0;
    std::string InputBox(QWidget*, const std::string&, const std::string&, const std::string&) override {
        return "Mesh";
    }
    wright::FileChoice ShowOpenDialog(const wright::FileDialogRequest&) override {
        const std::string& path = files[next++ % files.size()];
        return wright::FileChoice::Chosen(path, path);
    }
};

void BM_RedrawAll(benchmark::State& state) {
    QTemporaryDir folder;
    BenchDesktop desktop;
    const auto meshes = Meshes();
    for (size_t i = 0; i < meshes.size(); ++i) {
        desktop.files.push_back(QDir(folder.path()).filePath(QString("m%1.2do").arg(i)).toStdString());
        outline::WriteMeshFile(desktop.files.back(), meshes[i]);
    }
    outline::Frm2do form(desktop);
    form.Start();
    // The first mesh, made at start-up, is removed once the 200 are loaded: all that is left is theirs.
    for (size_t i = 0; i < meshes.size(); ++i)
        form.Command1_Click();
    form.List1()->setCurrentRow(0);
    form.mnuRemove_Click();
    QApplication::processEvents();
    for (auto _ : state)
        form.RedrawAll();
    state.counters["meshes"] = static_cast<double>(form.Meshes().size());
    state.counters["clipboard_chars"] = static_cast<double>(QGuiApplication::clipboard()->text().size());
}

// The drawing alone: both lists built and executed on their surfaces.
void BM_Drawing(benchmark::State& state) {
    const auto meshes = Meshes();
    outline::MeshScene scene{meshes, std::vector<bool>(meshes.size(), true), MeshCount - 1, true};
    outline::MeshView view;
    wright::Canvas canvas, preview;
    canvas.resize(outline::CanvasSize, outline::CanvasSize);
    preview.resize(outline::PreviewSize, outline::PreviewSize);
    for (auto _ : state) {
        preview.Execute(outline::DrawPreview(scene, view));
        canvas.Execute(outline::DrawCanvas(scene, view));
    }
}

// The vertex text and the clipboard alone.
void BM_VertexDataAndClipboard(benchmark::State& state) {
    const auto meshes = Meshes();
    wright::QtDesktop desktop;
    for (auto _ : state)
        desktop.SetClipboardText(outline::VertexDataText(meshes.back()));
}

BENCHMARK(BM_RedrawAll)->Name("redraw_all_200x101")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drawing)->Name("drawing_only_200x101")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexDataAndClipboard)->Name("vertex_text_and_clipboard")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless told otherwise (QT_QPA_PLATFORM=xcb with a DISPLAY measures a real window and
    // the real clipboard).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The 2do editor's full redraw (preview, canvas with grid, vertex text and clipboard) with 200 checked
// meshes of 101 vertices each, as the window runs it after every click; and its parts.
#include "canvas.h"
#include "frm2do.h"
#include "largestmeshes.h"
#include "meshcanvas.h"
#include "qtdesktop.h"
#include "windowbenchmain.h"

#include <QApplication>
#include <QClipboard>
#include <benchmark/benchmark.h>

namespace {

using outline::bench::LargestMeshes;
using outline::bench::MeshCount;

void BM_RedrawAll(benchmark::State& state) {
    outline::bench::LargestMeshesWindow window;
    outline::Frm2do& form = window.form;
    for (auto _ : state)
        form.RedrawAll();
    state.counters["meshes"] = static_cast<double>(form.Meshes().size());
    state.counters["clipboard_chars"] = static_cast<double>(QGuiApplication::clipboard()->text().size());
}

// The drawing alone: both lists built and executed on their surfaces.
void BM_Drawing(benchmark::State& state) {
    const auto meshes = LargestMeshes();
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
    const auto meshes = LargestMeshes();
    wright::QtDesktop desktop;
    for (auto _ : state)
        desktop.SetClipboardText(outline::VertexDataText(meshes.back()));
}

BENCHMARK(BM_RedrawAll)->Name("redraw_all_200x101")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drawing)->Name("drawing_only_200x101")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexDataAndClipboard)->Name("vertex_text_and_clipboard")->Unit(benchmark::kMicrosecond);

} // namespace

WRIGHT_WINDOW_BENCHMARK_MAIN()

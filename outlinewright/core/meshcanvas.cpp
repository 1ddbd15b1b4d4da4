/*
 * Turns a MeshScene and a MeshView into draw lists for the canvas and the preview. DrawCanvas and
 * DrawPreview both clear to black, draw every checked mesh, then draw the current mesh last so it
 * lies on top. The canvas adds the grid first and draws vertex dots; the preview draws outlines
 * only. Vertex positions come from MeshView's CanvasPoint or PreviewPoint, passed to OutlinePoints
 * as a member pointer, so one routine builds both kinds of outline.
 */
#include "meshcanvas.h"

#include "numbers.h"

#include <cmath>

namespace outline {

using wright::Pt;

// With the default view, pixel 255.5 gives (255.5 - 250.5) / 5 = 1 unit; the Y axis is converted
// with the X centre too.
float MeshView::PixelToUnit(float p) const {
    return (p - CanvasCentreX) / Zoom;
}

// At zoom 5, pixel 250 gives floor(-0.1) = -1 and pixel 251 gives floor(0.1) = 0, so cell 0 covers
// pixels 251 to 255.
float MeshView::Cell(float p) const {
    return std::floor(PixelToUnit(p));
}

// Adding half a zoom lands on the middle of the cell: at zoom 5, x = 0 gives 0 + 250.5 + 2.5 =
// 253, the middle of pixels 251 to 255.
Pt MeshView::CanvasPoint(float x, float y) const {
    const float half = Zoom / 2;
    return {wright::RoundToPixel(x * Zoom + CanvasCentreX + half),
            wright::RoundToPixel(y * Zoom + CanvasCentreY + half)};
}

Pt MeshView::PreviewPoint(float x, float y) const {
    return {wright::RoundToPixel(x + PreviewCentreX), wright::RoundToPixel(y + PreviewCentreY)};
}

std::vector<Pt> OutlinePoints(const MeshRecord& mesh, Pt (MeshView::*place)(float, float) const,
                              const MeshView& view) {
    const int n = mesh.VertexCount();
    if (n < 2)
        return {};
    std::vector<Pt> points;
    // One more than the vertex count leaves room for the closing point of a closed mesh.
    points.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i)
        points.push_back((view.*place)(mesh.X[static_cast<size_t>(i)], mesh.Y[static_cast<size_t>(i)]));
    // A closed mesh of all 101 vertices still gets its closing segment: the points are not kept in the slots.
    if (mesh.Closed)
        points.push_back(points.front());
    return points;
}

void DrawGrid(wright::DrawList& list, const MeshView& view) {
    // The previous cell carries on from the columns into the rows, as one walk over both.
    float previous = 0;
    auto walk = [&](int size, bool vertical) {
        // The walk covers size + 1 positions, from 0 to size inclusive.
        for (int p = 0; p <= size; ++p) {
            const float m = view.Cell(static_cast<float>(p));
            wright::Rgb c;
            // A new cell starts at this pixel, so it gets a line. fmod of any multiple of five,
            // negative ones included, compares equal to zero, so every fifth cell's line is
            // brighter.
            if (m != previous) {
                c = std::fmod(m, 5.0f) == 0 ? colour::GridFifth : colour::GridLine;
                previous = m;
            } else if (m == 0) {
                c = colour::OriginBand;
            } else {
                continue;
            }
            if (vertical)
                list.Line({p, 0}, {p, view.CanvasHeight}, c);
            else
                list.Line({0, p}, {view.CanvasWidth, p}, c);
        }
    };
    walk(view.CanvasWidth, true);
    walk(view.CanvasHeight, false);
}

namespace {

void DrawMesh(wright::DrawList& list, const MeshRecord& mesh, const MeshView& view, wright::Rgb dot,
              wright::Rgb outline) {
    // The dot width is the rounded zoom, so at zoom 5 a dot is five pixels wide, one cell.
    const int width = wright::RoundToPixel(view.Zoom);
    for (int i = 0; i < mesh.VertexCount(); ++i)
        list.Point(view.CanvasPoint(mesh.X[static_cast<size_t>(i)], mesh.Y[static_cast<size_t>(i)]), width,
                   dot);
    std::vector<Pt> points = OutlinePoints(mesh, &MeshView::CanvasPoint, view);
    if (!points.empty())
        list.Polyline(std::move(points), outline);
}

void DrawPreviewOutline(wright::DrawList& list, const MeshRecord& mesh, const MeshView& view, wright::Rgb c) {
    std::vector<Pt> points = OutlinePoints(mesh, &MeshView::PreviewPoint, view);
    if (!points.empty())
        list.Polyline(std::move(points), c);
}

bool HasCurrent(const MeshScene& scene) {
    // Current is range-checked against the span because an empty list still leaves it at 0.
    return scene.Current >= 0 && static_cast<size_t>(scene.Current) < scene.Meshes.size();
}

bool IsChecked(const MeshScene& scene, size_t i) {
    // Meshes beyond the end of a shorter Checked count as unchecked instead of being read past its
    // end.
    return i < scene.Checked.size() && scene.Checked[i];
}

} // namespace

wright::DrawList DrawCanvas(const MeshScene& scene, const MeshView& view) {
    wright::DrawList list;
    list.Clear(wright::colour::Black);
    if (scene.ShowGrid)
        DrawGrid(list, view);
    for (size_t i = 0; i < scene.Meshes.size(); ++i)
        if (IsChecked(scene, i))
            DrawMesh(list, scene.Meshes[i], view, colour::ShownDot, colour::ShownOutline);
    // This is drawn after the checked meshes so it lies on top; a checked current mesh is drawn
    // twice, the second time in the current colours.
    if (HasCurrent(scene))
        DrawMesh(list, scene.Meshes[static_cast<size_t>(scene.Current)], view, colour::CurrentDot,
                 colour::CurrentOutline);
    return list;
}

wright::DrawList DrawPreview(const MeshScene& scene, const MeshView& view) {
    wright::DrawList list;
    list.Clear(wright::colour::Black);
    for (size_t i = 0; i < scene.Meshes.size(); ++i)
        if (IsChecked(scene, i))
            DrawPreviewOutline(list, scene.Meshes[i], view, colour::ShownOutline);
    if (HasCurrent(scene))
        DrawPreviewOutline(list, scene.Meshes[static_cast<size_t>(scene.Current)], view,
                           colour::CurrentOutline);
    return list;
}

} // namespace outline

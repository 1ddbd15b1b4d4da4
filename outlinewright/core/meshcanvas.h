#pragma once
// What the 2do window draws: the canvas with its unit grid and every shown mesh, and the preview at one
// pixel per unit. Also how a canvas pixel becomes mesh units.
#include "drawlist.h"
#include "meshrecord.h"

#include <span>
#include <vector>

namespace outline {

inline constexpr int CanvasSize = 501;
inline constexpr int PreviewSize = 125;

namespace colour {
inline constexpr wright::Rgb GridLine{96, 96, 96};
inline constexpr wright::Rgb GridFifth{128, 128, 128};
inline constexpr wright::Rgb OriginBand{128, 0, 0};
inline constexpr wright::Rgb ShownDot{176, 176, 0};
inline constexpr wright::Rgb ShownOutline{128, 128, 128};
inline constexpr wright::Rgb CurrentDot{0, 0, 255};
inline constexpr wright::Rgb CurrentOutline{255, 255, 0};
} // namespace colour

// The scale and the centres of both surfaces, measured from the surfaces when the window starts.
struct MeshView {
    float Zoom = 5; // canvas pixels per mesh unit; also the width of the vertex dots
    float CanvasCentreX = 250.5f, CanvasCentreY = 250.5f;
    float PreviewCentreX = 62.5f, PreviewCentreY = 62.5f;
    int CanvasWidth = CanvasSize, CanvasHeight = CanvasSize;

    // Mesh units of a canvas pixel coordinate; the canvas is square, so one conversion serves both axes.
    float PixelToUnit(float p) const;
    // The unit cell a canvas pixel lies in: the whole number at or below PixelToUnit.
    float Cell(float p) const;

    // Where a vertex is drawn: the middle pixel of its cell on the canvas, one pixel per unit in the preview.
    wright::Pt CanvasPoint(float x, float y) const;
    wright::Pt PreviewPoint(float x, float y) const;
};

// The meshes as the window holds them: every record, whether its list entry is checked, and the current one.
struct MeshScene {
    std::span<const MeshRecord> Meshes;
    std::vector<bool> Checked; // one per mesh
    int Current = 0;
    bool ShowGrid = true;
};

// The outline through the vertex points in index order, back to the first when the mesh is closed.
// Fewer than two points draw nothing, so such an outline comes back empty.
std::vector<wright::Pt> OutlinePoints(const MeshRecord& mesh,
                                      wright::Pt (MeshView::*place)(float, float) const,
                                      const MeshView& view);

// Grid lines on the canvas: one at the first pixel of every cell, brighter every five cells, and the
// origin cell's column and row in dark red.
void DrawGrid(wright::DrawList& list, const MeshView& view);

// The canvas: grid, every checked mesh in grey with olive dots, the current mesh on top in yellow with
// blue dots (also when unchecked).
wright::DrawList DrawCanvas(const MeshScene& scene, const MeshView& view);

// The preview: outlines only, the checked meshes in grey and the current one in yellow.
wright::DrawList DrawPreview(const MeshScene& scene, const MeshView& view);

} // namespace outline

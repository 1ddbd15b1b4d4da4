#pragma once
// The canvas tools that shape the current outline: clicks become vertices (optionally snapped onto
// another piece's vertex), the outline is closed or shortened, its centre placed or averaged, the
// piece moved. Coordinates are canvas pixels as Singles; cx, cy is the canvas centre.
#include "junkdocument.h"
#include "refusal.h"

#include <optional>
#include <string>

namespace scrap {

// The vertex that a click at (x, y) stores: its place relative to the canvas centre, in whole pixels.
Vertex VertexFromClick(float x, float y, float cx, float cy);

// The snap radius as the "Snap Verts" box holds it; nothing when the text is not a number.
std::optional<float> ReadSnapRadius(const std::string& text);
inline const char* SnapRadiusNotNumber =
    "The snap radius in the \"Snap Verts\" box must be a number of pixels.";

// The vertex of another piece nearest to (qx, qy), strictly inside the radius. A piece's vertices are
// taken minus its own offset, which is where a click on a new outline of the current piece would put
// them. The first of equally near candidates wins (lowest piece, then lowest slot).
std::optional<Vertex> FindSnapVertex(const JunkDocument& doc, float qx, float qy, float radius);

// The vertex that a click adds: the click itself or, with snapping on, the snap point it lands near.
Vertex ClickedVertex(const JunkDocument& doc, float x, float y, float cx, float cy,
                     std::optional<float> snapRadius);

// Whether a click may add a vertex: refused when slot 100 is in use. The window asks before it reads
// the snap radius, so a full outline is what the user hears of first.
wright::Refusal CanAddVertex(const JunkPiece& piece);
// Appends a vertex after the last used slot; refused (and nothing changed) when slot 100 is in use.
wright::Refusal AddVertex(JunkPiece& piece, Vertex v);
// Closes the outline with a copy of slot 0; refused (and nothing changed) when slot 100 is in use.
wright::Refusal EndDrawing(JunkPiece& piece);
// Drops the last used slot; an empty outline stays empty.
void DeleteVert(JunkPiece& piece);

// Makes the clicked point the piece's centre while every vertex stays where it is drawn.
void PlaceCentre(JunkPiece& piece, float x, float y, float cx, float cy);
// Puts the centre on the average of the outline's vertices, its last used slot left out (for a closed
// outline that slot is the closing copy).
void AutoCenter(JunkPiece& piece);
// Shifts the piece by the way from the first click of a move to the second.
void MovePiece(JunkPiece& piece, float fromX, float fromY, float toX, float toY);

} // namespace scrap

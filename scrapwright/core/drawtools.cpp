/*
 * Turns canvas clicks into a piece's vertices and edits those vertices. A click is taken relative
 * to the centre and rounded to whole pixels, and may first snap to the nearest vertex of another
 * piece within a radius. It is appended only while the piece has room. Other functions drop the
 * last vertex, close the outline with a copy of vertex 0, and shift vertices by the opposite of
 * what they add to the piece's offset. AddVertex and EndDrawing refuse rather than push LastIndex
 * past MaxLastIndex, and DeleteVert stops at -1.
 */
#include "drawtools.h"

#include "numbers.h"

#include <cmath>
#include <limits>

namespace scrap {

Vertex VertexFromClick(float x, float y, float cx, float cy) {
    return {wright::RoundToPixel(x - cx), wright::RoundToPixel(y - cy)};
}

std::optional<float> ReadSnapRadius(const std::string& text) {
    return wright::ParseSingle(text);
}

// Pieces are numbered 1 to PieceCount, and the current one is skipped. Each candidate is a vertex
// minus its piece's offset, rounded. The nearest one strictly inside the radius wins, and a tie
// keeps the first found. With radius 5 and candidates at distances 3 and 4, the one at 3 is
// returned; with none inside, nullopt.
std::optional<Vertex> FindSnapVertex(const JunkDocument& doc, float qx, float qy, float radius) {
    float best = 1000000.0f;
    std::optional<Vertex> found;
    for (int i = 1; i <= doc.PieceCount(); ++i) {
        if (i == doc.CurrentPiece())
            continue;
        const JunkPiece& p = doc.Piece(i);
        for (int v = 0; v <= p.LastIndex && v <= MaxLastIndex; ++v) {
            Vertex candidate{wright::RoundToPixel(static_cast<float>(p.Verts[v].x) - p.OffsetX),
                             wright::RoundToPixel(static_cast<float>(p.Verts[v].y) - p.OffsetY)};
            float dy = static_cast<float>(candidate.y) - qy;
            float dx = static_cast<float>(candidate.x) - qx;
            float d = std::sqrt(dy * dy + dx * dx);
            if (d < best && radius > d) {
                best = d;
                found = candidate;
            }
        }
    }
    return found;
}

// The snap vertex is relative to the centre, so adding cx, cy back makes a click that
// VertexFromClick maps onto it. For example, cx 250 and cy 250 with snap (10,-4) give a click at
// 260,246.
Vertex ClickedVertex(const JunkDocument& doc, float x, float y, float cx, float cy,
                     std::optional<float> snapRadius) {
    if (snapRadius) {
        if (auto s = FindSnapVertex(doc, x - cx, y - cy, *snapRadius)) {
            x = cx + static_cast<float>(s->x);
            y = cy + static_cast<float>(s->y);
        }
    }
    return VertexFromClick(x, y, cx, cy);
}

wright::Refusal CanAddVertex(const JunkPiece& piece) {
    if (piece.LastIndex >= MaxLastIndex)
        return wright::Refusal::Because(
            "This outline is full: a piece holds at most 100 vertices and the copy that closes it.");
    return wright::Refusal::None();
}

wright::Refusal AddVertex(JunkPiece& piece, Vertex v) {
    if (wright::Refusal refusal = CanAddVertex(piece); refusal.Refused())
        return refusal;
    ++piece.LastIndex;
    piece.Verts[piece.LastIndex] = v;
    return wright::Refusal::None();
}

// A refusal leaves LastIndex and the slots unchanged.
wright::Refusal EndDrawing(JunkPiece& piece) {
    if (piece.LastIndex >= MaxLastIndex)
        return wright::Refusal::Because(
            "This outline is full: there is no slot left for the closing vertex.");
    ++piece.LastIndex;
    piece.Verts[piece.LastIndex] = piece.Verts[0];
    return wright::Refusal::None();
}

void DeleteVert(JunkPiece& piece) {
    if (piece.LastIndex > -1)
        --piece.LastIndex;
}

namespace {

void ShiftVerts(JunkPiece& piece, float dx, float dy) {
    for (int v = 0; v <= piece.LastIndex && v <= MaxLastIndex; ++v) {
        piece.Verts[v].x = wright::RoundToPixel(static_cast<float>(piece.Verts[v].x) - dx);
        piece.Verts[v].y = wright::RoundToPixel(static_cast<float>(piece.Verts[v].y) - dy);
    }
}

} // namespace

void PlaceCentre(JunkPiece& piece, float x, float y, float cx, float cy) {
    float dx = (x - cx) - piece.OffsetX;
    float dy = (y - cy) - piece.OffsetY;
    ShiftVerts(piece, dx, dy);
    piece.OffsetX = piece.OffsetX + dx;
    piece.OffsetY = piece.OffsetY + dy;
}

void AutoCenter(JunkPiece& piece) {
    float sumX = 0, sumY = 0;
    const int n = piece.LastIndex;
    // Averages slots 0 to LastIndex-1, n of them; with n 0 or below, the mean stays 0 and the
    // offset is unchanged. LastIndex 2 over (0,0),(4,2) gives a mean of (2,1).
    for (int v = 0; v <= n - 1 && v <= MaxLastIndex; ++v) {
        sumX = sumX + static_cast<float>(piece.Verts[v].x);
        sumY = sumY + static_cast<float>(piece.Verts[v].y);
    }
    float mx = 0, my = 0;
    if (n > 0) {
        mx = sumX / static_cast<float>(n);
        my = sumY / static_cast<float>(n);
    }
    ShiftVerts(piece, mx, my);
    piece.OffsetX = piece.OffsetX + mx;
    piece.OffsetY = piece.OffsetY + my;
}

// Only the offset moves, by the drag: offset 10 dragged from 100 to 130 becomes 40, and the
// vertices are untouched.
void MovePiece(JunkPiece& piece, float fromX, float fromY, float toX, float toY) {
    piece.OffsetX = toX + piece.OffsetX - fromX;
    piece.OffsetY = toY + piece.OffsetY - fromY;
}

} // namespace scrap

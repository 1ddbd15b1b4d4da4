/*
 * Turns the document into a draw list for one redraw, and along the way writes each piece's parent
 * offset and the ScreenPts of its used slots back into the document. Pieces are drawn in number
 * order, each vertex placed at centre plus vertex plus own offset plus parent offset. The current
 * piece is drawn last, on top, from the ScreenPts just computed.
 */
#include "junkcanvas.h"

#include "numbers.h"

namespace scrap {

using wright::Pt;
namespace colour = wright::colour;

namespace {
// Every pixel goes through the saturating rounding: a file may hold vertices and offsets whose sums
// leave the Long range.
int Pixel(double v) {
    return wright::RoundToPixel(v);
}
} // namespace

wright::DrawList BuildJunkCanvas(JunkDocument& doc, int width, int height,
                                 const std::string& backgroundPath) {
    wright::DrawList list;
    // With no current piece the list stays empty, not even cleared.
    if (!doc.HasCurrent())
        return list;
    const float cx = static_cast<float>(width) / 2;
    const float cy = static_cast<float>(height) / 2;
    const int icx = Pixel(cx), icy = Pixel(cy);

    list.Clear(colour::Black);
    if (!backgroundPath.empty())
        list.Background(backgroundPath);
    list.Line({icx, 0}, {icx, height}, colour::Grey);
    list.Line({0, icy}, {width, icy}, colour::Grey);
    list.Circle({icx, icy}, 100, colour::Grey);
    list.Circle({icx, icy}, 20, colour::Grey);

    auto outline = [](const JunkPiece& piece) {
        std::vector<Pt> pts;
        for (int v = 0; v <= piece.LastIndex && v < VertexSlots; ++v)
            pts.push_back(piece.ScreenPts[v]);
        return pts;
    };

    for (int p = 1; p <= doc.PieceCount(); ++p) {
        JunkPiece& piece = doc.Piece(p);
        // Only the parent's own offset is copied, not its parent's. A Parent of 0 copies piece 0,
        // which stays all zero. The root keeps whatever parent offset it already holds.
        if (p > 1 && piece.Parent >= 0 && piece.Parent <= doc.PieceCount()) {
            piece.ParentOffsetX = doc.Piece(piece.Parent).OffsetX;
            piece.ParentOffsetY = doc.Piece(piece.Parent).OffsetY;
        }
        for (int v = 0; v <= piece.LastIndex && v < VertexSlots; ++v) {
            // The sum is formed in the order written, in Single arithmetic.
            float x = cx + static_cast<float>(piece.Verts[v].x) + piece.OffsetX + piece.ParentOffsetX;
            float y = cy + static_cast<float>(piece.Verts[v].y) + piece.OffsetY + piece.ParentOffsetY;
            piece.ScreenPts[v] = Pt{Pixel(x), Pixel(y)};
            list.Point(piece.ScreenPts[v], 3, colour::Blue);
        }
        list.Point({Pixel(cx + piece.ParentOffsetX), Pixel(cy + piece.ParentOffsetY)}, 1, colour::Red);
        if (piece.LastIndex >= 0)
            list.Polyline(outline(piece), colour::Red);
    }

    JunkPiece& current = doc.Current();
    if (current.LastIndex >= 0)
        list.Polyline(outline(current), colour::White);
    list.Point({Pixel(cx + current.OffsetX), Pixel(cy + current.OffsetY)}, 1, colour::Yellow);
    // Slot 0's screen point minus its vertex gives the centre as drawn, parent offset included,
    // while the yellow point above leaves the parent offset out.
    const Pt drawnCentre{Pixel(static_cast<double>(current.ScreenPts[0].x) - current.Verts[0].x),
                         Pixel(static_cast<double>(current.ScreenPts[0].y) - current.Verts[0].y)};
    list.Point(drawnCentre, 1, colour::White);
    return list;
}

} // namespace scrap

#pragma once
// The junk editor's largest document, shared by its benchmarks: 301 pieces of 101 slots each.
#include "junkdocument.h"

#include <cmath>

namespace scrap::bench {

inline JunkDocument LargestTree() {
    JunkDocument d;
    for (int i = 2; i <= JunkDocument::MaxPieces; ++i)
        (void)d.AddChunk(i / 2, "Rock"); // a balanced tree, eight levels deep; 300 pieces fit
    // One piece more than the editor makes: 301 files are the longest chain a load reads.
    const int last = JunkDocument::MaxPieces + 1;
    JunkPiece extra;
    extra.Parent = static_cast<int16_t>(last / 2);
    (void)d.AddReadPiece("", extra);
    d.RenameTree("Rock");
    for (int p = 1; p <= d.PieceCount(); ++p) {
        JunkPiece& piece = d.Piece(p);
        // Rock-like outlines as designers draw them: 100 vertices around the centre, up to 90 pixels out.
        for (int v = 0; v < 100; ++v) {
            double angle = v * 6.28318 / 100;
            double radius = 40 + (v * 37 + p * 11) % 50;
            piece.Verts[v] = {static_cast<int32_t>(-std::sin(angle) * radius),
                              static_cast<int32_t>(std::cos(angle) * radius)};
        }
        piece.Verts[100] = piece.Verts[0];
        piece.LastIndex = 100;
        piece.OffsetX = static_cast<float>(p % 7);
    }
    (void)d.SetCurrentPiece(5);
    return d;
}

} // namespace scrap::bench

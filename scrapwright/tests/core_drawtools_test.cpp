/*
 * Tests the drawing tools against a junk document. A canvas click becomes a vertex relative to the
 * canvas centre, and it may snap to vertices of pieces other than the current one. Outline slots
 * are added, deleted and closed, and a piece can be centred or moved by its offset. Pieces builds
 * a tree whose current piece is the root, so snapping has other targets. Outline builds a lone
 * piece for the edits that need no tree. Rounding is half to even throughout, and many expected
 * values depend on it.
 */
#include "drawtools.h"

#include <gtest/gtest.h>

using namespace scrap;

namespace {

// This value is passed as both centre coordinates, so a click at C + q stands for the vertex q.
constexpr float C = 196.5f; // centre of the 393-pixel canvas

// A tree whose current piece is the root, with other pieces holding the given outlines and offsets.
struct Pieces {
    JunkDocument doc;
    Pieces() { doc.Root().LastIndex = -1; } // as New Drawing leaves a fresh root
    JunkPiece& Add(std::initializer_list<Vertex> verts, float offsetX = 0, float offsetY = 0) {
        JunkPiece p;
        // Parent 1 hangs each added piece from the root, which AddReadPiece accepts because the
        // root was read before it.
        p.Parent = 1;
        int i = 0;
        for (Vertex v : verts)
            p.Verts[i++] = v;
        // LastIndex is the last used slot, so an empty vertex list gives -1, a piece with no
        // vertices.
        p.LastIndex = static_cast<int16_t>(i - 1);
        p.OffsetX = offsetX;
        p.OffsetY = offsetY;
        EXPECT_TRUE(doc.AddReadPiece("", p));
        // The new piece is the last one, so PieceCount is its index.
        return doc.Piece(doc.PieceCount());
    }
};

JunkPiece Outline(std::initializer_list<Vertex> verts) {
    JunkPiece p;
    int i = 0;
    for (Vertex v : verts)
        p.Verts[i++] = v;
    p.LastIndex = static_cast<int16_t>(i - 1);
    return p;
}

} // namespace

TEST(ClickedVertex, StoresTheClickRelativeToTheCentreRoundedHalfToEven) {
    struct Case {
        float x, y;
        Vertex out;
    } cases[] = {{200, 190, {4, -6}}, {196, 196, {0, 0}}, {197, 198, {0, 2}}, {0, 392, {-196, 196}}};
    Pieces t;
    for (auto c : cases)
        EXPECT_EQ(ClickedVertex(t.doc, c.x, c.y, C, C, std::nullopt), c.out) << c.x << "," << c.y;
}

TEST(ClickedVertex, SnapsOnlyStrictlyInsideTheRadius) {
    Pieces t;
    t.Add({{10, 10}});
    t.Add({{0, 40}});
    t.Add({{-40, 0}});
    struct Case {
        float qx, qy;
        std::optional<float> radius;
        Vertex out;
    } cases[] = {
        {12.5f, 10.5f, 5, {10, 10}},            // about 2.55 away
        {15.5f, 10.5f, 5, {16, 10}},            // about 5.52 away: the click itself
        {12.5f, 10.5f, std::nullopt, {12, 10}}, // snapping off
        {0, 45, 5, {0, 45}},                    // exactly on the radius is outside
        {-43.5f, 0, 3.6f, {-40, 0}},
    };
    // The last case lies 3.5 from (-40, 0), inside a radius of 3.6, so it snaps.
    for (auto c : cases)
        EXPECT_EQ(ClickedVertex(t.doc, C + c.qx, C + c.qy, C, C, c.radius), c.out) << c.qx << "," << c.qy;
}

TEST(FindSnapVertex, TargetIsTheVertexMinusItsPiecesOwnOffset) {
    Pieces t;
    t.Add({{30, 0}}, 20, 0);
    // Drawn at 50 (vertex plus offset), but the snap target lies at 10.
    EXPECT_EQ(FindSnapVertex(t.doc, 11.4f, 0, 5), (Vertex{10, 0}));
    // The click at 49 is 39 from the target at 10, though only 1 from where the vertex is drawn,
    // so nothing is found.
    EXPECT_FALSE(FindSnapVertex(t.doc, 49, 0, 5));
    // A half-pixel offset lands the candidate on the even neighbour.
    t.doc.Piece(2).OffsetX = 0.5f;
    // With offset 0.5 the target is 29.5, which rounds half to even to 30.
    EXPECT_EQ(FindSnapVertex(t.doc, 30, 0, 5), (Vertex{30, 0}));
}

TEST(FindSnapVertex, FirstMetWinsATieAndTheCurrentPieceIsNeverATarget) {
    Pieces t;
    t.Add({{9, 9}, {3, 0}});
    t.Add({{-3, 0}, {0, 3}});
    // (3, 0) and (-3, 0) are both 3 away; (3, 0) sits in piece 2, read before piece 3, and (9, 9)
    // is over 12 away.
    EXPECT_EQ(FindSnapVertex(t.doc, 0, 0, 5), (Vertex{3, 0}));

    ASSERT_TRUE(t.doc.SetCurrentPiece(2));
    // With piece 2 current its own vertices are skipped; piece 3's (-3, 0) and (0, 3) tie, and the
    // first one wins.
    EXPECT_EQ(FindSnapVertex(t.doc, 0, 0, 5), (Vertex{-3, 0}));
}

TEST(FindSnapVertex, OnlyUsedSlotsOfOtherPiecesCount) {
    Pieces t;
    JunkPiece& p = t.Add({{40, 40}});
    p.Verts[1] = {1, 1}; // left over from a longer outline
    // Slot 1 lies beyond LastIndex 0, so (1, 1) is no candidate, and (40, 40) is too far from the
    // click.
    EXPECT_FALSE(FindSnapVertex(t.doc, 0, 0, 5));
    t.Add({}); // LastIndex -1: no candidates at all
    EXPECT_FALSE(FindSnapVertex(t.doc, 0, 0, 5));
}

TEST(OutlineEdits, DeleteVertStopsAtEmptyAndEndDrawingCopiesSlotZero) {
    JunkPiece p = Outline({});
    p.Verts[0] = {7, 8};
    // Deleting from LastIndex 0 gives -1 but leaves slot 0 holding (7, 8); closing from -1 then
    // copies slot 0 onto slot 0.
    DeleteVert(p);
    EXPECT_EQ(p.LastIndex, -1);
    ASSERT_FALSE(EndDrawing(p).Refused());
    EXPECT_EQ(p.LastIndex, 0);
    EXPECT_EQ(p.Verts[0], (Vertex{7, 8}));

    JunkPiece tri = Outline({{0, 0}, {10, 0}, {0, 10}});
    ASSERT_FALSE(EndDrawing(tri).Refused());
    // Closing puts a copy of slot 0 after the last used slot, so three vertices fill four slots.
    EXPECT_EQ(tri.LastIndex, 3);
    EXPECT_EQ(tri.Verts[3], tri.Verts[0]);
    DeleteVert(tri);
    EXPECT_EQ(tri.LastIndex, 2);
}

TEST(OutlineEdits, AFullOutlineRefusesAnotherSlot) {
    JunkPiece p;
    // The outline is one slot short of full, so one more vertex still fits; after that, both
    // adding and closing are refused and leave the piece unchanged.
    p.LastIndex = MaxLastIndex - 1;
    EXPECT_FALSE(CanAddVertex(p).Refused());
    EXPECT_FALSE(AddVertex(p, {5, 6}).Refused());
    EXPECT_EQ(p.Verts[MaxLastIndex], (Vertex{5, 6}));
    JunkPiece before = p;
    EXPECT_EQ(CanAddVertex(p).Message(),
              "This outline is full: a piece holds at most 100 vertices and the copy that closes it.");
    const wright::Refusal add = AddVertex(p, {1, 1});
    EXPECT_TRUE(add.Refused());
    EXPECT_EQ(add.Message(), CanAddVertex(p).Message());
    const wright::Refusal end = EndDrawing(p);
    EXPECT_TRUE(end.Refused());
    EXPECT_EQ(end.Message(), "This outline is full: there is no slot left for the closing vertex.");
    EXPECT_EQ(p.LastIndex, MaxLastIndex);
    EXPECT_EQ(p.Verts, before.Verts);
}

TEST(AutoCenter, ClosedSquareCentresOnTheAverageOfItsDistinctVertices) {
    // The distinct vertices are the first four slots; their average (5, 5) is subtracted from each
    // vertex and added to the offset: 1 + 5 = 6 and -2 + 5 = 3.
    JunkPiece p = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    p.OffsetX = 1;
    p.OffsetY = -2;
    AutoCenter(p);
    JunkPiece want = Outline({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}});
    EXPECT_EQ(p.Verts, want.Verts);
    EXPECT_EQ(p.LastIndex, 4);
    EXPECT_EQ(p.OffsetX, 6);
    EXPECT_EQ(p.OffsetY, 3);
}

TEST(AutoCenter, TheClosingCopyTakesNoPartAwayFromTheOrigin) {
    // Left in, the copy of (10, 10) would pull the average to (14, 14).
    JunkPiece p = Outline({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
    AutoCenter(p);
    JunkPiece want = Outline({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}});
    EXPECT_EQ(p.Verts, want.Verts);
    EXPECT_EQ(p.OffsetX, 15);
    EXPECT_EQ(p.OffsetY, 15);
}

TEST(AutoCenter, OneSlotOrNoneChangesNothing) {
    for (JunkPiece p : {Outline({{3, 4}}), Outline({})}) {
        p.OffsetX = 2;
        JunkPiece before = p;
        AutoCenter(p);
        EXPECT_EQ(p.Verts, before.Verts);
        EXPECT_EQ(p.OffsetX, 2);
        EXPECT_EQ(p.OffsetY, 0);
    }
}

TEST(AutoCenter, FractionalAverageKeepsEachVertexWithinHalfAPixel) {
    // Average (10/3, 0): the vertices move by it and round half to even, the offset takes it whole.
    JunkPiece p = Outline({{0, 0}, {10, 0}, {0, 0}, {0, 0}});
    AutoCenter(p);
    // 0 - 3.33 rounds to -3 and 10 - 3.33 rounds to 7.
    EXPECT_EQ(p.Verts[0], (Vertex{-3, 0}));
    EXPECT_EQ(p.Verts[1], (Vertex{7, 0}));
    EXPECT_FLOAT_EQ(p.OffsetX, 10.0f / 3.0f);
}

TEST(PlaceCentre, OffsetBecomesTheClickAndTheOutlineStaysPut) {
    JunkPiece p = Outline({{0, 0}, {10, 0}, {10, 10}});
    p.OffsetX = 1;
    // dx = 2.5 - 1 = 1.5, dy = 5: vertices move back by that, halves to even.
    PlaceCentre(p, C + 2.5f, C + 5, C, C);
    EXPECT_EQ(p.OffsetX, 2.5f);
    EXPECT_EQ(p.OffsetY, 5);
    // 0 - 1.5 = -1.5 rounds to the even -2, and 10 - 1.5 = 8.5 rounds to 8.
    EXPECT_EQ(p.Verts[0], (Vertex{-2, -5}));
    EXPECT_EQ(p.Verts[1], (Vertex{8, -5}));
    EXPECT_EQ(p.Verts[2], (Vertex{8, 5}));
}

TEST(MovePiece, AddsTheWayBetweenTheTwoClicksToTheOffset) {
    JunkPiece p;
    p.OffsetX = 3;
    // The move is the second click minus the first, (10, -5), added to the starting offset of 3.
    MovePiece(p, 100, 100, 110, 95);
    EXPECT_EQ(p.OffsetX, 13);
    EXPECT_EQ(p.OffsetY, -5);
}

TEST(ReadSnapRadius, RefusesWhatIsNotANumber) {
    // Surrounding spaces are accepted; an empty text or one with trailing letters gives no radius.
    EXPECT_EQ(ReadSnapRadius(" 7.5 "), 7.5f);
    EXPECT_FALSE(ReadSnapRadius(""));
    EXPECT_FALSE(ReadSnapRadius("5px"));
}

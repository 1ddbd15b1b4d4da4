#include "junkcanvas.h"
#include "junkdocument.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace scrap;

namespace {
std::vector<std::string> Texts(const JunkDocument& d) {
    std::vector<std::string> t;
    for (int n = 1; n <= d.NodeCount(); ++n)
        t.push_back(d.Node(n).Text);
    return t;
}
} // namespace

TEST(JunkTree, NewChunksAreNamedPerLevelInNodeOrder) {
    JunkDocument d;
    EXPECT_FALSE(d.AddChunk(1, "My Junk").refusal.Refused());
    EXPECT_FALSE(d.AddChunk(1, "My Junk").refusal.Refused());
    EXPECT_FALSE(d.AddChunk(3, "My Junk").refusal.Refused());
    EXPECT_EQ(Texts(d),
              (std::vector<std::string>{"My Junk", "My Junk_01_01", "My Junk_01_02", "My Junk_02_01"}));
    EXPECT_EQ(d.Piece(4).Level, 2.f);
    EXPECT_EQ(d.Piece(4).Parent, 3);
    EXPECT_EQ(d.PieceCount(), 4);

    JunkDocument r;
    EXPECT_FALSE(r.AddChunk(1, "Rock").refusal.Refused());
    EXPECT_FALSE(r.AddChunk(1, "Rock").refusal.Refused());
    EXPECT_FALSE(r.AddChunk(3, "Rock").refusal.Refused()); // child of Rock_01_02 first...
    EXPECT_FALSE(r.AddChunk(2, "Rock").refusal.Refused()); // ...then of Rock_01_01
    EXPECT_EQ(r.Node(4).Text, "Rock_02_01");
    EXPECT_EQ(r.Node(5).Text, "Rock_02_02");

    r.Root().Scale = 2.5f;
    r.RenameTree("Ship");
    EXPECT_EQ(Texts(r),
              (std::vector<std::string>{"Ship", "Ship_01_01", "Ship_01_02", "Ship_02_01", "Ship_02_02"}));
    EXPECT_EQ(r.Piece(5).Scale, 2.5f);
    r.RenameTree("");
    EXPECT_EQ(r.Node(2).Text, "_01_01");
}

TEST(JunkTree, NewChunkHangsFromTheSelectedNodeNotTheCurrentPiece) {
    JunkDocument d;
    EXPECT_FALSE(d.AddChunk(1, "R").refusal.Refused());
    ASSERT_TRUE(
        d.SetCurrentPiece(1)); // e.g. after Generate made the root current while node 2 stays selected
    const int added = d.AddChunk(2, "R").node;
    EXPECT_EQ(d.Piece(added).Parent, 2);
    EXPECT_EQ(d.Node(added).ParentNode, 2);
}

TEST(JunkTree, DeleteChunkTakesItsSubtreeAndRenumbersParents) {
    JunkDocument d;
    EXPECT_FALSE(d.AddChunk(1, "R").refusal.Refused()); // 2
    EXPECT_FALSE(d.AddChunk(2, "R").refusal.Refused()); // 3 under 2
    EXPECT_FALSE(d.AddChunk(1, "R").refusal.Refused()); // 4
    EXPECT_FALSE(d.AddChunk(4, "R").refusal.Refused()); // 5 under 4
    EXPECT_FALSE(d.AddChunk(3, "R").refusal.Refused()); // 6 under 3
    for (int n = 1; n <= 6; ++n)
        d.Piece(n).Score = n * 100;
    ASSERT_TRUE(d.SetCurrentPiece(5));
    d.DeleteChunk(2);
    ASSERT_EQ(d.NodeCount(), 3);
    EXPECT_EQ(d.PieceCount(), 3);
    EXPECT_EQ(d.Pieces().size(), 4u);
    // Piece n still belongs to node n, and parents name the renumbered positions.
    EXPECT_EQ(d.Piece(2).Score, 400);
    EXPECT_EQ(d.Piece(3).Score, 500);
    EXPECT_EQ(d.Piece(3).Parent, 2);
    EXPECT_EQ(d.Node(3).ParentNode, 2);
    EXPECT_EQ(d.CurrentPiece(), 3); // the current piece followed its piece

    ASSERT_TRUE(d.SetCurrentPiece(3));
    d.DeleteChunk(3);
    EXPECT_EQ(d.CurrentPiece(), 2); // removed: falls to the parent
    d.DeleteChunk(1);               // the root stays
    EXPECT_EQ(d.NodeCount(), 2);
}

// The tables keep the tree's rules whatever a caller asks: the current piece stays inside the tree,
// and a snapshot that holds no whole tree is not taken.
TEST(JunkTree, TheCurrentPieceAndTheCountsStayInsideTheTree) {
    JunkDocument d;
    EXPECT_FALSE(d.AddChunk(1, "R").refusal.Refused());
    EXPECT_FALSE(d.AddChunk(2, "R").refusal.Refused());
    for (int outside : {0, -1, 4, 301}) {
        EXPECT_FALSE(d.SetCurrentPiece(outside));
        EXPECT_EQ(d.CurrentPiece(), 1);
    }
    ASSERT_TRUE(d.SetCurrentPiece(3));
    d.DeleteChunk(2); // the current piece went with the subtree: its parent is current
    EXPECT_EQ(d.CurrentPiece(), 1);
    EXPECT_EQ(d.PieceCount(), 1);

    const JunkSnapshot whole = d.Snapshot({});
    JunkSnapshot broken = whole;
    broken.CurrentPiece = 2; // past the tree
    JunkDocument e;
    EXPECT_FALSE(e.AddChunk(1, "E").refusal.Refused());
    e.Restore(broken);
    EXPECT_EQ(e.PieceCount(), 2);
    broken = whole;
    broken.PieceCount = 0; // a count that disagrees with its table
    e.Restore(broken);
    EXPECT_EQ(e.PieceCount(), 2);
    e.Restore(whole);
    EXPECT_EQ(e.PieceCount(), 1);
    EXPECT_EQ(e.Node(1).Text, "R");

    // A load's pieces hang only below one read before them, and no more than a load reads.
    JunkPiece p;
    p.Parent = 2; // itself
    EXPECT_FALSE(e.AddReadPiece("X", p));
    p.Parent = 1;
    EXPECT_TRUE(e.AddReadPiece("X", p));
    EXPECT_EQ(e.NodeCount(), 2);
}

// Every stored field counts for equality; where the last redraw put a piece does not.
TEST(JunkPieceFields, EveryStoredFieldIsWalked) {
    int fields = 0;
    ForEachStoredField([&](const auto& field) {
        ++fields;
        JunkPiece a, b;
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(b.*field.member)>>)
            b.*field.member = 3;
        else
            (b.*field.member)[7].x = 3;
        EXPECT_FALSE(SamePiece(a, b)) << field.name;
    });
    EXPECT_EQ(fields, 11);
    JunkPiece a, b;
    b.ScreenPts[0] = {5, 5};
    b.ParentOffsetX = 2;
    EXPECT_TRUE(SamePiece(a, b));
}

TEST(JunkCanvas, AnOffsetFarOutsideTheCanvasStaysInsideTheLongRange) {
    JunkDocument d; // a file may hold any Single as an offset
    d.Root().OffsetX = 1e30f;
    d.Root().OffsetY = -1e30f;
    d.Root().LastIndex = 0;
    BuildJunkCanvas(d, CanvasSize, CanvasSize, "");
    EXPECT_EQ(d.Root().ScreenPts[0], (wright::Pt{2147483647, -2147483647 - 1}));
}

TEST(JunkCanvas, TheDrawnCentreOfAFarVertexStaysInsideTheLongRange) {
    // The vertex lands at about 1.85e9; the drawn centre lies 2147483648 pixels left of it, beyond a Long.
    JunkDocument d;
    d.Root().Verts[0] = {-2147483647 - 1, 0};
    d.Root().LastIndex = 0;
    d.Root().OffsetX = 4e9f;
    wright::DrawList list = BuildJunkCanvas(d, CanvasSize, CanvasSize, "");
    auto& centre = std::get<wright::PointOp>(list.Ops().back());
    EXPECT_EQ(centre.colour, wright::colour::White);
    EXPECT_EQ(centre.at, (wright::Pt{2147483647, 196}));
}

TEST(JunkCanvas, DrawsGuidesPiecesAndTheCurrentOneInWhite) {
    JunkDocument d;
    EXPECT_FALSE(d.AddChunk(1, "R").refusal.Refused());
    JunkPiece& root = d.Piece(1);
    root.Verts[0] = {10, 0};
    root.Verts[1] = {0, 10};
    root.LastIndex = 1;
    root.OffsetX = 5;
    JunkPiece& child = d.Piece(2);
    child.Verts[0] = {1, 1};
    child.LastIndex = 0;
    child.OffsetY = 0.5f;
    ASSERT_TRUE(d.SetCurrentPiece(2));
    wright::DrawList list = BuildJunkCanvas(d, CanvasSize, CanvasSize, "");
    // cx = 196.5: root vertex (10,0) with offset 5 lands at 211.5 -> 212 (half to even), 196.5 -> 196.
    EXPECT_EQ(root.ScreenPts[0], (wright::Pt{212, 196}));
    EXPECT_EQ(child.ParentOffsetX, 5.f);
    // Child: 196.5 + 1 + 0 + 5 = 202.5 -> 202; 196.5 + 1 + 0.5 + 0 = 198.
    EXPECT_EQ(child.ScreenPts[0], (wright::Pt{202, 198}));
    const auto& ops = list.Ops();
    ASSERT_TRUE(std::holds_alternative<wright::ClearOp>(ops[0]));
    auto& vertical = std::get<wright::LineOp>(ops[1]);
    EXPECT_EQ(vertical.from, (wright::Pt{196, 0}));
    EXPECT_EQ(vertical.colour, wright::colour::Grey);
    auto& white = std::get<wright::PolylineOp>(ops[ops.size() - 3]);
    EXPECT_EQ(white.colour, wright::colour::White);
    EXPECT_EQ(white.points.size(), 1u);
    auto& centre = std::get<wright::PointOp>(ops[ops.size() - 2]);
    EXPECT_EQ(centre.colour, wright::colour::Yellow);
    EXPECT_EQ(centre.at, (wright::Pt{196, 197})); // 196.5 -> 196, 196.5 + 0.5 = 197
}

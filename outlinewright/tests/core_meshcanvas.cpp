// Pixels and units, the grid, and what the canvas and the preview draw of each mesh.
#include "meshcanvas.h"
#include "meshof.h"

#include <gtest/gtest.h>

#include <map>

using namespace outline;
using outline::testing::MeshOf;
using wright::Pt;

namespace {

template <typename Op> std::vector<Op> OpsOf(const wright::DrawList& list) {
    std::vector<Op> ops;
    for (const auto& op : list.Ops())
        if (auto* o = std::get_if<Op>(&op))
            ops.push_back(*o);
    return ops;
}

} // namespace

TEST(MeshView, CellsOfPixels) {
    MeshView view;
    const std::pair<int, float> cases[] = {{0, -51}, {246, -1}, {250, -1}, {251, 0},
                                           {255, 0}, {256, 1},  {260, 1},  {500, 49}};
    for (auto [pixel, cell] : cases)
        EXPECT_EQ(view.Cell(static_cast<float>(pixel)), cell) << pixel;
    EXPECT_EQ(view.PixelToUnit(253), 0.5f);
}

TEST(MeshView, VertexPlaces) {
    MeshView view;
    EXPECT_EQ(view.CanvasPoint(0, 0), (Pt{253, 253})); // the middle pixel of the origin cell
    EXPECT_EQ(view.CanvasPoint(-51, 49), (Pt{-2, 498}));
    // One pixel per unit in the preview, halves to even: 1 and 2 share a column, and so do 0 and -1.
    EXPECT_EQ(view.PreviewPoint(1, 0).x, 64);
    EXPECT_EQ(view.PreviewPoint(2, 0).x, 64);
    EXPECT_EQ(view.PreviewPoint(0, -1), (Pt{62, 62}));
    EXPECT_EQ(view.PreviewPoint(-1, 3), (Pt{62, 66}));
}

TEST(MeshGrid, LinesAtCellStartsBrighterEveryFifthAndTheOriginBand) {
    MeshView view;
    wright::DrawList list;
    DrawGrid(list, view);
    std::map<int, wright::Rgb> columns, rows;
    for (const auto& line : OpsOf<wright::LineOp>(list)) {
        if (line.from.x == line.to.x) {
            EXPECT_EQ(line.from.y, 0);
            EXPECT_EQ(line.to.y, CanvasSize);
            EXPECT_FALSE(columns.count(line.from.x)) << line.from.x;
            columns[line.from.x] = line.colour;
        } else {
            EXPECT_EQ(line.from.x, 0);
            EXPECT_EQ(line.to.x, CanvasSize);
            rows[line.from.y] = line.colour;
        }
    }
    // Pixel 0, the first pixel of each of the 101 cells from -50 to 50, and the band of four.
    EXPECT_EQ(columns.size(), 106u);
    EXPECT_EQ(rows, columns); // the rows go on from the cell the columns ended on
    const std::pair<int, wright::Rgb> expected[] = {
        {0, colour::GridLine},     {1, colour::GridFifth},    {6, colour::GridLine},
        {26, colour::GridFifth},   {246, colour::GridLine},   {251, colour::GridFifth},
        {252, colour::OriginBand}, {255, colour::OriginBand}, {256, colour::GridLine},
        {476, colour::GridFifth},  {496, colour::GridLine},   {501, colour::GridFifth},
    };
    for (auto [pixel, c] : expected)
        EXPECT_EQ(columns[pixel], c) << pixel;
    EXPECT_FALSE(columns.count(2));
    EXPECT_FALSE(columns.count(257));
}

TEST(MeshCanvas, CheckedMeshesUnderTheCurrentOne) {
    std::vector<MeshRecord> meshes = {MeshOf({{0, 0}, {2, 0}}, false), MeshOf({{1, 1}}), MeshOf({{-1, -1}})};
    MeshScene scene{meshes, {true, false, true}, 1, false};
    wright::DrawList list = DrawCanvas(scene, MeshView{});
    ASSERT_TRUE(std::holds_alternative<wright::ClearOp>(list.Ops().front()));
    EXPECT_TRUE(OpsOf<wright::LineOp>(list).empty()); // no grid

    auto dots = OpsOf<wright::PointOp>(list);
    ASSERT_EQ(dots.size(), 4u); // the unchecked mesh only as the current one, on top
    EXPECT_EQ(dots[0].at, (Pt{253, 253}));
    EXPECT_EQ(dots[0].colour, colour::ShownDot);
    EXPECT_EQ(dots[0].width, 5);
    EXPECT_EQ(dots[2].at, (Pt{248, 248}));
    EXPECT_EQ(dots[3].at, (Pt{258, 258}));
    EXPECT_EQ(dots[3].colour, colour::CurrentDot);

    auto outlines = OpsOf<wright::PolylineOp>(list);
    ASSERT_EQ(outlines.size(), 1u); // one vertex draws no outline
    EXPECT_EQ(outlines[0].points, (std::vector<Pt>{{253, 253}, {263, 253}}));
    EXPECT_EQ(outlines[0].colour, colour::ShownOutline);

    // A checked current mesh is drawn twice: grey with olive dots, then yellow with blue dots.
    scene.Current = 0;
    list = DrawCanvas(scene, MeshView{});
    outlines = OpsOf<wright::PolylineOp>(list);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines.back().colour, colour::CurrentOutline);
    EXPECT_EQ(OpsOf<wright::PointOp>(list).back().colour, colour::CurrentDot);
}

TEST(MeshCanvas, OutlinesOpenClosedAndFull) {
    MeshView view;
    auto canvas = &MeshView::CanvasPoint;
    EXPECT_TRUE(OutlinePoints(MeshOf({{4, 4}}), canvas, view).empty());
    // Two vertices: one segment either way, drawn there and back when closed.
    EXPECT_EQ(OutlinePoints(MeshOf({{0, 0}, {1, 0}}, false), canvas, view).size(), 2u);
    EXPECT_EQ(OutlinePoints(MeshOf({{0, 0}, {1, 0}}, true), canvas, view),
              (std::vector<Pt>{{253, 253}, {258, 253}, {253, 253}}));

    MeshRecord full;
    full.MakeEmpty();
    for (int i = 0; i < MaxVertices; ++i)
        ASSERT_FALSE(full.AddVertex(static_cast<float>(i % 10), static_cast<float>(i / 10)).Refused());
    auto points = OutlinePoints(full, canvas, view);
    ASSERT_EQ(points.size(), 102u); // the closing segment of a full mesh is drawn
    EXPECT_EQ(points.back(), points.front());
}

TEST(MeshPreview, OutlinesOnlyAtOnePixelPerUnit) {
    std::vector<MeshRecord> meshes = {MeshOf({{0, -10}, {8, 6}, {-8, 6}}), MeshOf({{1, 0}, {2, 5}}, false)};
    wright::DrawList list = DrawPreview(MeshScene{meshes, {true, true}, 1, true}, MeshView{});
    EXPECT_TRUE(OpsOf<wright::PointOp>(list).empty());
    EXPECT_TRUE(OpsOf<wright::LineOp>(list).empty());
    auto outlines = OpsOf<wright::PolylineOp>(list);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(outlines[0].points, (std::vector<Pt>{{62, 52}, {70, 68}, {54, 68}, {62, 52}}));
    EXPECT_EQ(outlines[0].colour, colour::ShownOutline);
    EXPECT_EQ(outlines[2].points, (std::vector<Pt>{{64, 62}, {64, 68}}));
    EXPECT_EQ(outlines[2].colour, colour::CurrentOutline);
}

#include "field.h"
#include "rendercases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace field {
namespace {

TEST(NormalizeVectorTest, GivesLengthAndLeavesUnitVector) {
    struct Case {
        float a, b, length, ua, ub;
    };
    const Case cases[] = {
        {3, 4, 5, 0.6f, 0.8f},
        {-2, 0, 2, -1, 0},
        {0, -7, 7, 0, -1},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        float a = c.a, b = c.b;
        EXPECT_EQ(NormalizeVector(a, b), c.length) << c.a << "," << c.b;
        EXPECT_EQ(a, c.ua);
        EXPECT_EQ(b, c.ub);
    }
}

TEST(FieldAtTest, FalloffLawsAndPixelOnPoint) {
    // A point 4 pixels to the right of pixel (0, 0) in a 100 x 100 area.
    auto pullAt = [](int16_t kind, float strength) {
        GravPoint p{0.04f, 0.0f, strength, kind};
        return FieldAt({&p, 1}, 100, 100, 0, 0);
    };
    const float dx = 100 * 0.04f; // the offset as the render computes it
    EXPECT_FLOAT_EQ(pullAt(KindFalloff, 2).x, 2 / dx);
    EXPECT_FLOAT_EQ(pullAt(KindDist2, 2).x, 2 / (dx * dx));
    EXPECT_FLOAT_EQ(pullAt(KindFlat, 2).x, 2);
    EXPECT_EQ(pullAt(KindFlat, 2).y, 0);
    EXPECT_FLOAT_EQ(pullAt(KindFlat, -2).x, -2); // a negative strength pushes away
    // Any kind other than 1 and 2 falls off like kind 0.
    EXPECT_EQ(pullAt(5, 2).x, pullAt(KindFalloff, 2).x);
    EXPECT_EQ(pullAt(-1, 2).x, pullAt(KindFalloff, 2).x);

    // On the point's own pixel no kind pulls; the other points still do.
    for (int16_t kind : {KindFalloff, KindDist2, KindFlat, int16_t{5}}) {
        GravPoint points[] = {{0.5f, 0.5f, 3, kind}, {1.0f, 0.5f, 1, KindFlat}};
        FieldVector f = FieldAt(points, 10, 10, 5, 5);
        EXPECT_EQ(f.x, 1) << kind;
        EXPECT_EQ(f.y, 0) << kind;
    }
}

std::vector<int> RowsOfColumn(const std::vector<Segment>& segments, int x) {
    std::vector<int> rows;
    for (const Segment& s : segments)
        if (s.from.x == x)
            rows.push_back(s.from.y);
    return rows;
}

TEST(RenderTest, SegmentsFallOnEvery11thPixelOfEvery10thColumn) {
    const GravPoint point{0.3f, 0.3f, 1, KindFlat};
    for (auto render : {RenderField, RenderFieldEveryPixel}) {
        std::vector<Segment> segments = render({&point, 1}, 40, 431);
        std::vector<int> column0 = RowsOfColumn(segments, 0);
        ASSERT_FALSE(column0.empty());
        EXPECT_EQ(column0.front(), 10);
        EXPECT_EQ(column0[1], 21);
        EXPECT_EQ(column0.back(), 428);
        EXPECT_EQ(column0.size(), 39u);
        EXPECT_EQ(RowsOfColumn(segments, 10).front(), 7);
        for (const Segment& s : segments)
            EXPECT_EQ(s.from.x % 10, 0);
    }
    FieldRender r({&point, 1}, 40, 431);
    std::vector<Segment> out;
    r.Column(out);
    EXPECT_EQ(r.ArrowCounter(), 432 % 11);
    r.Column(out); // column 1 visits nothing that counts
    EXPECT_EQ(r.ArrowCounter(), 432 % 11);
}

TEST(RenderTest, EmptySetGivesOnlyZeroLengthSegments) {
    std::vector<Segment> segments = RenderField({}, 64, 48);
    // 7 columns of 49 pixels, one segment per 11 pixels visited.
    EXPECT_EQ(segments.size(), 7u * 49 / 11);
    for (const Segment& s : segments)
        EXPECT_EQ(s.from, s.to);
    wright::DrawList list;
    AddSegments(segments, list);
    ASSERT_EQ(list.Ops().size(), segments.size());
    EXPECT_TRUE(std::holds_alternative<wright::PointOp>(list.Ops().front())); // the pixel is still marked
}

// Flat points of the largest strengths a file can hold add up to an infinite field, whose direction is
// no number: those segments have no length, and fast and every-pixel renders still agree.
TEST(RenderTest, AnOverflowingFieldDrawsZeroLengthSegments) {
    std::vector<GravPoint> points(4, GravPoint{0.25f, 0.5f, 3e38f, 2});
    std::vector<Segment> segments = RenderField(points, 40, 30);
    ASSERT_FALSE(segments.empty());
    for (const Segment& s : segments)
        EXPECT_EQ(s.from, s.to);
}

// Every segment of a single flat point is 10 pixels long and points at it, in any size of area, but for
// the one that starts on the point itself. 80 x 38 has a segment pixel on the middle.
TEST(RenderTest, SingleFlatPointDrawsEverySegmentTowardsIt) {
    const GravPoint point{0.5f, 0.5f, 1, KindFlat};
    const std::pair<int, int> sizes[] = {{640, 480}, {80, 38}, {1280, 960}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const double cx = w / 2.0, cy = h / 2.0;
        bool sawCentre = false;
        for (const Segment& s : RenderField({&point, 1}, w, h)) {
            double ax = cx - s.from.x, ay = cy - s.from.y;
            double d = std::hypot(ax, ay);
            if (d == 0) {
                EXPECT_EQ(s.to, s.from);
                sawCentre = true;
                continue;
            }
            EXPECT_LE(std::abs(s.to.x - std::round(s.from.x + 10 * ax / d)), 1);
            EXPECT_LE(std::abs(s.to.y - std::round(s.from.y + 10 * ay / d)), 1);
            EXPECT_NEAR(std::hypot(s.to.x - s.from.x, s.to.y - s.from.y), 10, 0.75);
        }
        if (w == 80) {
            EXPECT_TRUE(sawCentre);
        }
    }
}

// The fast render computes only the pixels that get a segment, several at a time; it must sum exactly
// the Singles of the long render, which computes every pixel in index order.
TEST(RenderTest, FastRenderMatchesEveryPixelRenderOnEverySingle) {
    // At every vector width this processor has, not only the one renders choose.
    const std::vector<int> widths = FieldLaneWidths();
    EXPECT_EQ(widths.front(), 1);
    const int chosen = FieldLanes();
    EXPECT_EQ(chosen, std::min(widths.back(), 8));
    for (const testing::RenderCase& c : testing::RenderCases()) {
        const std::vector<Segment> slow = RenderFieldEveryPixel(c.points, c.w, c.h);
        for (int lanes : widths) {
            UseFieldLanes(lanes);
            ASSERT_EQ(FieldLanes(), lanes);
            EXPECT_EQ(testing::FirstRenderDifference(c), "") << lanes << " lanes";
            // And the segments made of them, their ends worked out as many at a time.
            EXPECT_TRUE(RenderField(c.points, c.w, c.h) == slow) << c.name << ", " << lanes << " lanes";
        }
    }
    UseFieldLanes(chosen);
}

// The table is worth only what it holds: points exactly on the pixels that get a segment, where a
// pixel and a point coincide and only the divisor test keeps the pull out.
TEST(RenderTest, CaseTablePutsPointsOnSegmentPixels) {
    int casesWithPixels = 0;
    for (const testing::RenderCase& c : testing::RenderCases()) {
        const std::vector<Sample> pixels = testing::SegmentPixels(c.w, c.h);
        if (pixels.empty())
            continue;
        int onPixel = 0;
        for (const GravPoint& p : c.points)
            for (const Sample& s : pixels)
                if (static_cast<float>(c.w) * p.X == static_cast<float>(s.x) &&
                    p.Y * static_cast<float>(c.h) == static_cast<float>(s.y))
                    ++onPixel;
        EXPECT_GT(onPixel, 0) << c.name;
        ++casesWithPixels;
    }
    EXPECT_GE(casesWithPixels, 15);
}

// Flat points on one spot with strengths 1e8, -1e8 and 1 pull like the last alone, in both renders.
TEST(RenderTest, CancellingStrengthsStillPullWithTheLast) {
    const GravPoint one{0.3f, 0.6f, 1, KindFlat};
    std::vector<GravPoint> three(3, one);
    three[0].Strength = 1e8f;
    three[1].Strength = -1e8f;
    for (auto sample : {SampleField, SampleFieldEveryPixel}) {
        const std::vector<Sample> alone = sample({&one, 1}, 120, 90);
        const std::vector<Sample> cancelled = sample(three, 120, 90);
        ASSERT_EQ(alone.size(), cancelled.size());
        for (size_t i = 0; i < alone.size(); ++i) {
            EXPECT_TRUE(testing::SameSingle(cancelled[i].f.x, alone[i].f.x) &&
                        testing::SameSingle(cancelled[i].f.y, alone[i].f.y))
                << alone[i].x << "," << alone[i].y;
            EXPECT_NEAR(std::hypot(alone[i].f.x, alone[i].f.y), 1, 1e-6);
        }
    }
}

} // namespace
} // namespace field

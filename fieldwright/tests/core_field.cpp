#include "field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

// The fast render computes only the pixels that get a segment, several at a time; it must draw exactly
// the segments of the long render, to the last bit of every Single.
TEST(RenderTest, FastRenderMatchesEveryPixelRender) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> fraction(-0.1f, 1.1f);
    std::uniform_real_distribution<float> strength(-50.0f, 50.0f);
    std::uniform_int_distribution<int> kind(0, 3); // 3 stands for every unknown kind
    struct Case {
        int w, h, points;
    };
    const Case cases[] = {{640, 431, 24}, {320, 240, 64}, {97, 431, 256}, {33, 7, 5}, {1, 1, 3}, {10, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<GravPoint> points;
        for (int i = 0; i < c.points; ++i) {
            GravPoint p{fraction(random), fraction(random), strength(random),
                        static_cast<int16_t>(kind(random))};
            if (p.Kind == 3)
                p.Kind = 5;
            if (i % 4 == 0) {
                // Some points sit exactly on a segment column, where pixel and point coincide.
                p.X = static_cast<float>(10 * (i % 7)) / static_cast<float>(std::max(c.w, 1));
                p.Y = static_cast<float>(i % 23) / static_cast<float>(std::max(c.h, 1));
            }
            points.push_back(p);
        }
        std::vector<Segment> fast = RenderField(points, c.w, c.h);
        std::vector<Segment> slow = RenderFieldEveryPixel(points, c.w, c.h);
        ASSERT_EQ(fast.size(), slow.size());
        for (size_t i = 0; i < fast.size(); ++i)
            ASSERT_EQ(fast[i], slow[i])
                << "segment " << i << " at " << slow[i].from.x << "," << slow[i].from.y;
    }
}

} // namespace
} // namespace field

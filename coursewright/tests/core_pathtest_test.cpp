#include "pathtest.h"
#include "trackcanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace course;

namespace {

// A ship at (0, 100) that steers straight along +x: every target's gate middle and centre keep the
// steering vector pointing right, whatever the ship's x.
TrackDocument StraightRun(std::initializer_list<float> gateXs) {
    TrackDocument doc;
    doc.SetCheckpointCount(1);
    doc.Checkpoints()[0] = {0, 90, 0, 110};
    int i = 0;
    for (float x : gateXs)
        doc.Paths()[i++] = {x, 50, x, 150, 0, 0, 1e6f, 0};
    doc.SetPathCount(static_cast<int16_t>(gateXs.size()));
    return doc;
}

float Speed(const PathTest& t) {
    return std::sqrt(t.VelX * t.VelX + t.VelY * t.VelY);
}

} // namespace

TEST(PathTest, NormalizeVector) {
    float x = 3, y = 4;
    EXPECT_EQ(NormalizeVector(x, y), 5);
    EXPECT_FLOAT_EQ(x, 0.6f);
    EXPECT_FLOAT_EQ(y, 0.8f);
    x = y = 0;
    EXPECT_EQ(NormalizeVector(x, y), 0);
    EXPECT_EQ(x, 0);
}

TEST(PathTest, CrossingsAreStrict) {
    const struct {
        const char* what;
        float sx, sy, px, py;
        bool crosses;
    } cases[] = {
        {"across the middle", 11, 5, 9, 5, true},
        {"the other way", 9, 5, 11, 5, true},
        {"through the gate's end", 11, 10, 9, 10, false},
        {"beyond the gate's end", 11, 12, 9, 12, false},
        {"ending exactly on the gate", 10, 5, 9, 5, false},
        {"starting on the gate", 11, 5, 10, 5, false},
        {"along the gate", 10, 6, 10, 4, false},
        {"not moving", 10, 5, 10, 5, false},
        {"short of the gate", 9.5f, 5, 9, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SegmentsCross(c.sx, c.sy, c.px, c.py, 10, 0, 10, 10), c.crosses) << c.what;
}

TEST(PathTest, StartsAtRestInTheMiddleOfTheFirstCheckpoint) {
    TrackDocument doc;
    doc.SetCheckpointCount(1);
    doc.Checkpoints()[0] = {100, 100, 100, 200};
    doc.SetPathCount(1);
    doc.Paths()[0] = {10, 20, 30, 40, 0, 0, 0, 0};
    doc.Paths()[1] = {0, 0, 2, 4, 0, 0, 0, 0};
    PathTest t;
    t.Start(doc);
    EXPECT_EQ(t.ShipX, 100);
    EXPECT_EQ(t.ShipY, 150);
    EXPECT_EQ(t.PrevX, 100);
    EXPECT_EQ(Speed(t), 0);
    EXPECT_EQ(t.Target, 0);
    EXPECT_EQ(doc.Paths()[0].MidX, 20);
    EXPECT_EQ(doc.Paths()[0].MidY, 30);
    EXPECT_EQ(doc.Paths()[1].MidY, 2); // the slot under construction too
}

TEST(PathTest, SpeedGrowsByTheAccelerationUpToTwoThirds) {
    TrackDocument doc = StraightRun({});
    doc.Paths()[0] = {0, 100, 0, 100, 0, 0, 1e6f, 0}; // a gate of no length: never crossed
    PathTest t;
    t.Start(doc);
    float expected = 0;
    for (int n = 1; n <= 3000; ++n) {
        t.Step(doc, false, nullptr);
        expected = std::min(expected + ShipAcceleration, ShipTopSpeed);
        ASSERT_EQ(t.VelX, expected) << n;
        if (n == 100 || n == 2000) {
            EXPECT_NEAR(Speed(t), ShipAcceleration * n, 1e-4f) << n;
        }
    }
    EXPECT_EQ(t.VelX, ShipTopSpeed);
    EXPECT_EQ(t.VelY, 0);
    EXPECT_FALSE(t.Done());
}

TEST(PathTest, SteersByTheCentreAddedNotSubtracted) {
    TrackDocument doc;
    doc.Paths()[0] = {0, 0, 0, 0, 0, 0, 0, 50}; // ship and gate middle at the origin, centre below
    PathTest t;
    t.Start(doc);
    t.Step(doc, false, nullptr);
    EXPECT_EQ(t.VelX, 0);
    EXPECT_EQ(t.VelY, ShipAcceleration); // towards +y: the centre itself, not the way to it from the ship
}

TEST(PathTest, AnyGateSetsTheTargetAndTheLastCompleteOneEndsTheRun) {
    // The ship crosses gate 1 (x = 5) first, while it steers for point 0.
    TrackDocument doc = StraightRun({50, 5, 60});
    PathTest t;
    t.Start(doc);
    wright::DrawList drawn;
    int steps = 0;
    while (t.Target == 0 && steps < 10000) {
        t.Step(doc, false, &drawn);
        ++steps;
    }
    EXPECT_EQ(t.Target, 2);
    EXPECT_FALSE(t.Done());
    // The gate crossed lights up white: it precedes the step's trail.
    const auto& ops = drawn.Ops();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(std::get<wright::LineOp>(ops[ops.size() - 2]).from, (wright::Pt{5, 50}));
    EXPECT_EQ(std::get<wright::LineOp>(ops[ops.size() - 2]).colour, colours::Trail);
    EXPECT_EQ(steps, static_cast<int>(drawn.Ops().size()) - 1); // one trail line a step, one gate

    while (!t.Done() && steps < 100000) {
        t.Step(doc, false, nullptr);
        ++steps;
    }
    EXPECT_TRUE(t.Done());
    EXPECT_EQ(t.Target, 0);
    EXPECT_GT(t.ShipX, 60);
    EXPECT_LT(t.ShipX, 61);
}

TEST(PathTest, WithoutPathPointsAnyCrossingEndsTheRun) {
    TrackDocument doc = StraightRun({});
    doc.Paths()[0] = {3, 50, 3, 150, 0, 0, 1e6f, 0};
    PathTest t;
    t.Start(doc);
    int steps = 0;
    while (!t.Step(doc, false, nullptr) && steps < 10000)
        ++steps;
    EXPECT_GT(t.ShipX, 3);
    EXPECT_LT(steps, 10000);
}

TEST(PathTest, EscapeEndsTheRunAtTheEndOfTheStep) {
    TrackDocument doc = StraightRun({500});
    PathTest t;
    t.Start(doc);
    t.Step(doc, false, nullptr);
    EXPECT_FALSE(t.Done());
    const float x = t.ShipX;
    EXPECT_TRUE(t.Step(doc, true, nullptr));
    EXPECT_GT(t.ShipX, x); // the step still ran to its end
}

TEST(PathTest, TheGateSweepAgreesWithSegmentsCross) {
    // Gates and moves on a coarse grid, so ends touch, moves run along gates and stop on them.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> grid(0, 8);
    auto at = [&] { return static_cast<float>(grid(random)) * 0.5f; };
    TrackDocument doc;
    doc.SetPathCount(MaxCompletePaths);
    for (auto& g : doc.Paths())
        g = {at(), at(), at(), at(), 0, 0, 0, 0};
    GateTable gates;
    gates.Fill(doc);
    ASSERT_EQ(gates.Count(), PathSlots);
    std::array<uint8_t, PathSlots> hits{};
    int crossings = 0;
    for (int move = 0; move < 2000; ++move) {
        const float sx = at(), sy = at(), px = at() + 0.25f * (move % 3), py = at();
        gates.Crossed(sx, sy, px, py, hits);
        for (int i = 0; i < PathSlots; ++i) {
            const PathPoint& g = doc.Paths()[static_cast<size_t>(i)];
            ASSERT_EQ(hits[static_cast<size_t>(i)] != 0,
                      SegmentsCross(sx, sy, px, py, g.X1, g.Y1, g.X2, g.Y2))
                << move << " " << i;
            crossings += hits[static_cast<size_t>(i)];
        }
    }
    EXPECT_GT(crossings, 1000);
}

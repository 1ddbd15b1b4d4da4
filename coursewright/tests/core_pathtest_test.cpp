#include "pathtest.h"
#include "trackcanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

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

namespace {

// The crossing test as the step's rules word it, dividing at once: what SegmentsCross, which settles most
// gates without dividing, and the gate table must answer exactly.
bool RuleCrosses(float sx, float sy, float px, float py, float x1, float y1, float x2, float y2) {
    const float den = (px - sx) * (y1 - y2) - (py - sy) * (x1 - x2);
    if (den == 0)
        return false;
    const float v = ((y1 - sy) * (px - sx) - (x1 - sx) * (py - sy)) / den;
    if (!(v > 0 && v < 1))
        return false;
    const float u = ((x1 - sx) * (y1 - y2) - (y1 - sy) * (x1 - x2)) / den;
    return u > 0 && u < 1;
}

// The gates that test reports crossed by the move from s to p, in increasing order: what every step must
// find, whatever it leaves untested.
std::vector<int> PlainCrossings(const TrackDocument& doc, float sx, float sy, float px, float py) {
    std::vector<int> crossed;
    for (int i = 0; i <= doc.PathCount(); ++i) {
        const PathPoint& g = doc.Paths()[static_cast<size_t>(i)];
        if (RuleCrosses(sx, sy, px, py, g.X1, g.Y1, g.X2, g.Y2))
            crossed.push_back(i);
    }
    return crossed;
}

std::vector<int> SegmentsCrossings(const TrackDocument& doc, float sx, float sy, float px, float py) {
    std::vector<int> crossed;
    for (int i = 0; i <= doc.PathCount(); ++i) {
        const PathPoint& g = doc.Paths()[static_cast<size_t>(i)];
        if (SegmentsCross(sx, sy, px, py, g.X1, g.Y1, g.X2, g.Y2))
            crossed.push_back(i);
    }
    return crossed;
}

std::vector<int> TableCrossings(const GateTable& gates, float sx, float sy, float px, float py, bool sweep) {
    std::array<uint8_t, PathSlots> found{};
    const int n = sweep ? gates.CrossedGatesSweep(sx, sy, px, py, found) : gates.CrossedGates(sx, sy, px, py, found);
    return {found.begin(), found.begin() + n};
}

// SegmentsCross and both ways of the table, the index and the sweep of every gate, against the rules'
// test; gives how many gates were crossed.
int ExpectSameCrossings(const TrackDocument& doc, const GateTable& gates, float sx, float sy, float px,
                        float py, const std::string& what) {
    const std::vector<int> plain = PlainCrossings(doc, sx, sy, px, py);
    EXPECT_EQ(SegmentsCrossings(doc, sx, sy, px, py), plain) << what;
    EXPECT_EQ(TableCrossings(gates, sx, sy, px, py, false), plain) << what;
    EXPECT_EQ(TableCrossings(gates, sx, sy, px, py, true), plain) << what;
    return static_cast<int>(plain.size());
}

} // namespace

// Gates and moves of every awkward form, each among ordinary gates that give the index its grid.
TEST(PathTest, TheGateIndexAgreesWithSegmentsCrossOnEveryForm) {
    const float huge = 1e15f, nan = std::nanf("");
    const struct {
        const char* what;
        PathPoint gate;
        float sx, sy, px, py;
        bool crosses;
    } cases[] = {
        {"a plain crossing", {100, 100, 100, 200}, 100.4f, 150, 99.8f, 150, true},
        {"touching the gate's end", {100, 100, 100, 200}, 100.5f, 100, 99.5f, 100, false},
        {"ending on the gate", {100, 100, 100, 200}, 100, 150, 99.5f, 150, false},
        {"collinear, over the gate", {100, 100, 100, 200}, 100, 150, 100, 150.5f, false},
        {"collinear, beyond the gate", {100, 100, 100, 200}, 100, 260, 100, 260.5f, false},
        {"a step along a slanted gate", {10, 20, 130, 110}, 50, 50, 50.4f, 50.3f, false},
        {"a gate across the whole track", {0, 0, 640, 480}, 320.3f, 239.6f, 319.7f, 240.4f, true},
        {"a gate across it, crossed at its far end", {0, 0, 640, 480}, 600.3f, 449.6f, 599.7f, 450.4f, true},
        {"a gate beyond the canvas on both sides", {320, -huge, 320, huge}, 320.5f, 10, 319.5f, 10, true},
        {"a ship far outside the canvas", {-1e7f, 0, 1e7f, 0}, 5e6f, 0.5f, 5e6f, -0.5f, true},
        {"a long move across the gate", {100, 100, 100, 200}, 0, 150, 640, 150, true},
        {"a gate of no length", {100, 100, 100, 100}, 100.5f, 100.5f, 99.5f, 99.5f, false},
        {"a gate that is not a number", {nan, 100, 100, 200}, 100.4f, 150, 99.8f, 150, false},
        {"a tiny gate", {100, 100, 100, 100.0001f}, 100.4f, 100.00005f, 99.8f, 100.00005f, true},
        // Crossed by the geometry, but the place along the gate, 1e-46, rounds to 0: not a crossing.
        {"a place along the gate that rounds to 0", {0, 1e-30f, 0, -1e16f}, 0.5f, 0, -0.5f, 0, false},
    };
    for (const auto& c : cases) {
        TrackDocument doc;
        doc.SetPathCount(4);
        doc.Paths()[0] = {400, 300, 420, 340, 0, 0, 0, 0};
        doc.Paths()[1] = c.gate;
        doc.Paths()[2] = {30, 400, 90, 380, 0, 0, 0, 0};
        doc.Paths()[3] = {500, 50, 500, 120, 0, 0, 0, 0};
        GateTable gates;
        gates.Fill(doc);
        EXPECT_EQ(SegmentsCross(c.sx, c.sy, c.px, c.py, c.gate.X1, c.gate.Y1, c.gate.X2, c.gate.Y2), c.crosses)
            << c.what;
        // Both ways round, and from the other end of the move.
        ExpectSameCrossings(doc, gates, c.sx, c.sy, c.px, c.py, c.what);
        ExpectSameCrossings(doc, gates, c.px, c.py, c.sx, c.sy, c.what);
    }
}

TEST(PathTest, TheGateIndexAgreesWithSegmentsCrossOnRandomTracks) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> canvas(-50.0f, 700.0f), unit(0.0f, 1.0f), angle(0.0f, 6.2831853f);
    int crossings = 0, moves = 0;
    for (int track = 0; track < 60; ++track) {
        TrackDocument doc;
        doc.SetPathCount(static_cast<int16_t>(1 + random() % MaxCompletePaths));
        for (int i = 0; i <= doc.PathCount(); ++i) {
            // Mostly gates across a course; some long, a few reaching far beyond the canvas (the ships
            // that walk across them there are in the coarse cells), some snapped to a coarse grid so that
            // ends meet.
            const float x = canvas(random), y = canvas(random), a = angle(random), kind = unit(random);
            const float length = kind < 0.03f  ? 3000 + 5000 * unit(random)
                                 : kind < 0.1f ? 600 * unit(random)
                                               : 10 + 60 * unit(random);
            PathPoint& g = doc.Paths()[static_cast<size_t>(i)];
            g = {x, y, x + length * std::cos(a), y + length * std::sin(a), 0, 0, 0, 0};
            if (track % 3 == 0)
                g = {std::round(g.X1 / 10) * 10, std::round(g.Y1 / 10) * 10, std::round(g.X2 / 10) * 10,
                     std::round(g.Y2 / 10) * 10, 0, 0, 0, 0};
        }
        GateTable gates;
        gates.Fill(doc);
        for (int walk = 0; walk < 400; ++walk) {
            float sx, sy, mx, my;
            const PathPoint& g = doc.Paths()[random() % static_cast<unsigned>(doc.PathCount() + 1)];
            const float t = unit(random) * 8 - 4, step = unit(random) * 0.67f;
            switch (walk % 5) {
            case 0: // anywhere, any way
                sx = canvas(random), sy = canvas(random);
                mx = step * std::cos(angle(random)), my = step * std::sin(angle(random));
                break;
            case 1: // across a gate near it
                sx = g.X1 + (g.X2 - g.X1) * unit(random) + unit(random) - 0.5f;
                sy = g.Y1 + (g.Y2 - g.Y1) * unit(random) + unit(random) - 0.5f;
                mx = step * std::cos(angle(random)), my = step * std::sin(angle(random));
                break;
            case 2: { // from beside a gate, up to a whole step away, straight across it
                const float gx = g.X2 - g.X1, gy = g.Y2 - g.Y1;
                const float length = std::hypot(gx, gy), side = (unit(random) * 2 - 1) * 0.66f;
                const float along = unit(random) * 1.4f - 0.2f;
                sx = g.X1 + gx * along - gy / length * side, sy = g.Y1 + gy * along + gx / length * side;
                mx = gy / length * 0.67f * (side > 0 ? 1 : -1), my = -gx / length * 0.67f * (side > 0 ? 1 : -1);
                break;
            }
            case 4: // far beside the track, up to beyond the coarse cells
                sx = canvas(random) + (unit(random) - 0.5f) * 16000;
                sy = canvas(random) + (unit(random) - 0.5f) * 16000;
                mx = step * std::cos(angle(random)), my = step * std::sin(angle(random));
                break;
            default: // on a gate's line, near it or far from it, along the line or nearly
                sx = g.X1 + (g.X2 - g.X1) * t, sy = g.Y1 + (g.Y2 - g.Y1) * t;
                mx = (g.X2 - g.X1) * step / 50 * (1 + (unit(random) - 0.5f) * 1e-6f);
                my = (g.Y2 - g.Y1) * step / 50 * (1 + (unit(random) - 0.5f) * 1e-6f);
                break;
            }
            crossings += ExpectSameCrossings(doc, gates, sx, sy, sx + mx, sy + my, "random");
            ++moves;
        }
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(crossings, moves / 50); // enough crossings to have proved something
}

// Where many gates meet, a cell lists them four by four: a step there may cross several at once, from
// any of its blocks, and must name every one in increasing order. Gates through one point, every seventh
// at the same slant, with ships crossing near the point in every direction.
TEST(PathTest, TheGateIndexAgreesWithSegmentsCrossWhereManyGatesMeet) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), angle(0.0f, 6.2831853f);
    TrackDocument doc;
    doc.SetPathCount(MaxCompletePaths);
    for (int i = 0; i <= MaxCompletePaths; ++i) {
        const float a = i % 7 == 3 ? 0.5f : angle(random), length = 20 + 80 * unit(random);
        const float cx = 320 + unit(random) * 2 - 1, cy = 240 + unit(random) * 2 - 1;
        doc.Paths()[static_cast<size_t>(i)] = {cx - length * std::cos(a), cy - length * std::sin(a),
                                               cx + length * std::cos(a), cy + length * std::sin(a),
                                               0, 0, 0, 0};
    }
    GateTable gates;
    gates.Fill(doc);
    EXPECT_GT(gates.Candidates(320, 240), 8); // more than two blocks' worth
    int most = 0;
    for (int walk = 0; walk < 4000; ++walk) {
        const float sx = 320 + (unit(random) - 0.5f) * 8, sy = 240 + (unit(random) - 0.5f) * 8;
        const float a = angle(random), step = 0.67f * unit(random);
        most = std::max(most, ExpectSameCrossings(doc, gates, sx, sy, sx + step * std::cos(a),
                                                  sy + step * std::sin(a), "where gates meet"));
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GE(most, 9); // crossings from three blocks or more in one step
}

// What the index is for: a ship is tested against the few gates near it, in the track and far out of it
// where a ship that missed its target swings, not against all of them.
TEST(PathTest, TheGateIndexTestsOnlyGatesNearTheShip) {
    TrackDocument doc;
    doc.SetPathCount(MaxCompletePaths);
    for (int i = 0; i <= MaxCompletePaths; ++i) { // upright gates, 5 apart across the canvas
        const float x = 70 + 5.0f * i, y = 100 + (i * 37) % 300;
        doc.Paths()[static_cast<size_t>(i)] = {x, y, x, y + 60, 0, 0, 0, 0};
    }
    GateTable gates;
    gates.Fill(doc);
    for (auto [x, y] : {std::pair{300.5f, 240.0f}, {-1500, 240}, {300, 2500}, {3000, -2000}})
        EXPECT_LE(gates.Candidates(x, y), 8) << x << ", " << y;
    EXPECT_EQ(gates.Candidates(40000, 240), PathSlots); // far beyond both grids: every gate
}

// The index must not make a run any different: whole runs, step by step, against a run that tests every
// gate with the rules' own test.
TEST(PathTest, RunsAreTheSameAsTestingEveryGate) {
    auto oval = [](int paths) {
        TrackDocument doc;
        doc.SetCheckpointCount(1);
        doc.Checkpoints()[0] = {476, 240, 580, 240};
        for (int i = 0; i < paths; ++i) {
            const double a = 2 * M_PI * (i + 1.25) / (paths + 1);
            doc.Paths()[static_cast<size_t>(i)] = {static_cast<float>(320 + std::cos(a) * 156),
                                                 static_cast<float>(240 + std::sin(a) * 120),
                                                 static_cast<float>(320 + std::cos(a) * 260),
                                                 static_cast<float>(240 + std::sin(a) * 200), 0, 0, 0, 0};
        }
        doc.SetPathCount(static_cast<int16_t>(paths));
        return doc;
    };
    // Upright gates scattered over the canvas: the ship keeps missing its targets, and with 21 gates it
    // swings far out of the track, through the coarse cells, before its lap ends.
    auto scattered = [](int paths) {
        TrackDocument doc;
        std::mt19937 random(9);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        doc.SetCheckpointCount(1);
        doc.Checkpoints()[0] = {300, 200, 300, 280};
        doc.SetPathCount(static_cast<int16_t>(paths));
        for (int i = 0; i <= paths; ++i) {
            const float x = 40 + 560 * unit(random), y = 40 + 400 * unit(random);
            doc.Paths()[static_cast<size_t>(i)] = {x, y - 30, x, y + 30, 0, 0, 0, 0};
        }
        return doc;
    };
    const struct {
        TrackDocument doc;
        int paths;
        float reach; // how far from the canvas's middle the ship must come
    } tracks[] = {{oval(1), 1, 0}, {oval(20), 20, 0}, {oval(99), 99, 0}, {scattered(20), 20, 800},
                  {scattered(99), 99, 0}};
    for (const auto& track : tracks) {
        TrackDocument doc = track.doc;
        const int paths = track.paths;
        PathTest run;
        run.Start(doc);
        // The reference repeats the step, with a plain test of every gate.
        float shipX = run.ShipX, shipY = run.ShipY, prevX = shipX, prevY = shipY, velX = 0, velY = 0;
        int target = 0;
        bool done = false;
        float farthest = 0;
        for (int step = 0; step < 200000 && !done; ++step) {
            const std::vector<int> crossed = PlainCrossings(doc, shipX, shipY, prevX, prevY);
            for (int i : crossed) {
                target = i + 1;
                if (target > paths - 1) {
                    target = 0;
                    done = true;
                }
            }
            prevX = shipX, prevY = shipY;
            const PathPoint& t = doc.Paths()[static_cast<size_t>(target)];
            float dx = t.MidX - shipX + t.CentreX, dy = t.MidY - shipY + t.CentreY;
            NormalizeVector(dx, dy);
            velX = velX + ShipAcceleration * dx;
            velY = velY + ShipAcceleration * dy;
            const float speed = NormalizeVector(velX, velY);
            const float k = speed > ShipTopSpeed ? ShipTopSpeed : speed;
            velX = k * velX, velY = k * velY;
            shipX = shipX + velX, shipY = shipY + velY;

            ASSERT_EQ(run.Step(doc, false, nullptr), done) << paths << " paths, step " << step;
            ASSERT_EQ(run.Target, target) << paths << " paths, step " << step;
            ASSERT_EQ(run.ShipX, shipX) << paths << " paths, step " << step;
            ASSERT_EQ(run.ShipY, shipY) << paths << " paths, step " << step;
            farthest = std::max(farthest, std::max(std::fabs(shipX - 320), std::fabs(shipY - 240)));
        }
        EXPECT_TRUE(done) << paths << " paths: the lap should finish";
        EXPECT_GE(farthest, track.reach) << paths << " paths";
    }
}

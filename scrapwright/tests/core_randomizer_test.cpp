#include "randomizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace scrap;

namespace {

RandomSource Constant(float value) {
    return [value] { return value; };
}

// A fixed but varied sequence in [0, 1).
RandomSource Seeded(unsigned seed) {
    auto engine = std::make_shared<std::minstd_rand>(seed);
    return [engine] { return static_cast<float>((*engine)() % 1000) / 1000.0f; };
}

double Distance(Vertex v) {
    return std::hypot(v.x, v.y);
}

// Rounding each coordinate moves a vertex by at most this far.
constexpr double HalfPixelDiagonal = 0.7072;

} // namespace

TEST(GenerateOutline, KnownSequenceGivesKnownVertices) {
    // r2 = 0.3: every step is 0.8 of the average, so the walk passes 15 average steps at the 19th vertex.
    std::vector<float> seq{0.5f, 0.3f};
    size_t i = 0;
    auto out = GenerateOutline({100, 16, 0.2f}, [&] { return seq[i++ % 2]; });
    ASSERT_EQ(out.size(), 19u);
    EXPECT_EQ(out.front(), (Vertex{-31, 95})); // 0.8 of a step from straight down, towards the left
    EXPECT_EQ(out[4], (Vertex{-100, 0}));      // four steps: a quarter turn, straight to the left
    EXPECT_EQ(out.back(), (Vertex{31, 95}));   // the vertex that passes the limit is kept
}

TEST(GenerateOutline, WithoutDeviationEveryVertexLiesAtTheRadius) {
    for (unsigned seed : {1u, 2u, 3u}) {
        auto out = GenerateOutline({100, 16, 0}, Seeded(seed));
        for (Vertex v : out)
            EXPECT_NEAR(Distance(v), 100, HalfPixelDiagonal) << v.x << "," << v.y;
    }
}

TEST(GenerateOutline, DefaultsGiveElevenToThirtyOneVerticesBetween80And120) {
    size_t fewest = 1000, most = 0;
    auto check = [&](const RandomSource& src) {
        auto out = GenerateOutline({100, 16, 0.2f}, src);
        fewest = std::min(fewest, out.size());
        most = std::max(most, out.size());
        for (Vertex v : out) {
            EXPECT_GE(Distance(v), 80 - HalfPixelDiagonal);
            EXPECT_LE(Distance(v), 120 + HalfPixelDiagonal);
        }
    };
    check(Constant(0));       // shortest steps, least distance
    check(Constant(0.9999f)); // longest steps, greatest distance
    for (unsigned seed = 1; seed <= 50; ++seed)
        check(Seeded(seed));
    EXPECT_EQ(fewest, 11u);
    EXPECT_EQ(most, 31u);
}

TEST(GenerateOutline, LargestAskedCountStillLeavesTheClosingSlot) {
    // Shortest steps: at most 2b - 1 vertices, and the walk ends on its own before the guard does.
    auto out = GenerateOutline({100, MaxAskedVertices, 0.2f}, Constant(0));
    EXPECT_GE(out.size(), 97u);
    EXPECT_LT(out.size(), static_cast<size_t>(MaxLastIndex));
    // A source outside [0, 1) that never advances the angle cannot run past the slots.
    auto broken = GenerateOutline({100, 16, 0.2f}, Constant(-0.5f));
    EXPECT_EQ(broken.size(), static_cast<size_t>(MaxLastIndex));
}

TEST(ReadRandomizerSettings, RefusesOnlyWhatCannotRunWithAMessageNamingTheBox) {
    struct Case {
        const char *a, *b, *c;
        const char* box; // nullptr: accepted
    } cases[] = {
        {"100", "16", "0.2", nullptr},   {"0", "1", "0", nullptr},         {"5", "50", "1", nullptr},
        {"-1", "16", "0.2", nullptr},    {"100", "16", "-0.1", nullptr},   {"100", "16", "3", nullptr},
        {"x", "16", "0.2", "first"},     {"", "16", "0.2", "first"},       {"100", "0", "0.2", "second"},
        {"100", "0.5", "0.2", "second"}, {"100", "50.5", "0.2", "second"}, {"100", "abc", "0.2", "second"},
        {"100", "16", "", "third"},      {"100", "16", "1e99", "third"},
    };
    for (auto c : cases) {
        RandomizerSettings s;
        const wright::Refusal r = ReadRandomizerSettings(c.a, c.b, c.c, s);
        if (!c.box) {
            EXPECT_FALSE(r.Refused()) << c.a << " " << c.b << " " << c.c;
        } else {
            ASSERT_TRUE(r.Refused()) << c.a << " " << c.b << " " << c.c;
            EXPECT_NE(r.Message().find(c.box), std::string::npos) << r.Message();
        }
    }
}

TEST(GenerateOutline, AnyRadiusAndDeviationRunWithinTheSlotsAndThePixelRange) {
    // A deviation above 1 reaches through the centre; the largest Singles leave the Long range.
    for (RandomizerSettings s : {RandomizerSettings{100, 16, 3}, RandomizerSettings{3e38f, 50, 3e38f},
                                 RandomizerSettings{-3e38f, 1, -3e38f}}) {
        auto outline = GenerateOutline(s, Seeded(7));
        EXPECT_GE(outline.size(), 1u);
        EXPECT_LT(outline.size(), static_cast<size_t>(2 * s.b));
    }
}

TEST(StoreOutline, FillsFromSlotZeroAndLeavesTheRest) {
    JunkPiece p;
    p.Verts[3] = {9, 9};
    p.OffsetX = 4;
    StoreOutline(p, {{1, 2}, {3, 4}});
    EXPECT_EQ(p.LastIndex, 1);
    EXPECT_EQ(p.Verts[1], (Vertex{3, 4}));
    EXPECT_EQ(p.Verts[3], (Vertex{9, 9}));
    EXPECT_EQ(p.OffsetX, 4);
}

TEST(ClockSeededSource, StaysInsideTheUnitInterval) {
    auto src = ClockSeededSource();
    for (int i = 0; i < 10000; ++i) {
        float r = src();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

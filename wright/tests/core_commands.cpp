// The command logic that a process test cannot reach as directly.
#include "findings.h"
#include "json.h"
#include "lap.h"
#include "numbers.h"
#include "pathtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace wright::cli;

TEST(FaultFrom, TakesFileAndLineFromTheReadersMessages) {
    struct Case {
        const char* message;
        std::string file;
        int line;
        std::string text;
    };
    const Case cases[] = {
        {"Cannot read \"a/f.grav\": line 3 should hold a number, but it holds \"x\".", "a/f.grav", 3,
         "should hold a number, but it holds \"x\"."},
        {"Cannot read \"a/f.grav\": it is a folder.", "a/f.grav", 0, "it is a folder."},
        {"Cannot load the tree: \"a/T_01_01.Junk\" names piece 4 as its parent on line 11, which has not "
         "been "
         "read yet.\rA tree must be opened at its first file.",
         "a/T_01_01.Junk", 11,
         "names piece 4 as its parent on line 11, which has not been read yet. A tree must be opened at "
         "its first file."},
        {"Something without a place.", "fallback.grav", 0, "Something without a place."},
        // A file named without an extension, as a missing next file of a tree is.
        {"Cannot open \"a/Gone\": No such file or directory.", "a/Gone", 0, "No such file or directory."},
        // A message quoting a long field once sent a pattern matcher recursing over it to its death.
        {"Cannot read \"fallback.grav\": line 2 should hold a number, but it holds \"xxx...\" (26200 "
         "characters).",
         "fallback.grav", 2, "should hold a number, but it holds \"xxx...\" (26200 characters)."},
    };
    const std::string huge = "Cannot load the tree: \"a/_T.Junk\" " + std::string(300000, 'x') + " on line 9.";
    Finding big = FaultFrom(std::runtime_error(huge), "fallback.grav");
    EXPECT_EQ(big.file, "a/_T.Junk");
    EXPECT_EQ(big.line, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Finding f = FaultFrom(std::runtime_error(c.message), "fallback.grav");
        EXPECT_EQ(f.file, c.file);
        EXPECT_EQ(f.line, c.line);
        EXPECT_EQ(f.message, c.text);
        EXPECT_FALSE(f.warning);
    }
}

TEST(NeedsQuoting, FollowsTheWriter) {
    EXPECT_FALSE(NeedsQuoting("Rock_01_01.Junk"));
    EXPECT_FALSE(NeedsQuoting(""));
    EXPECT_TRUE(NeedsQuoting("a,b"));
    EXPECT_TRUE(NeedsQuoting(" lead"));
}

TEST(Json, EscapesAndKeepsKeyOrder) {
    EXPECT_EQ(JsonQuoted("a\"b\\c\r\n\x01\xe9"), "\"a\\\"b\\\\c\\r\\n\\u0001\\u00e9\"");
    Json o = Json::Object();
    o.Add("z", Json::Number(int32_t{-3}))
        .Add("a", Json::Number(0.5f))
        .Add("inf", Json::Number(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(o.Text(), "{\n  \"z\": -3,\n  \"a\": 0.5,\n  \"inf\": \"Infinity\"\n}\n");
}

// The top speed is the speed a step moved with, capped at the limit; the length of the velocity
// measured again after the step may print a last digit above it.
TEST(RunLap, TopSpeedNeverPassesTheLimit) {
    for (int degrees = 0; degrees < 360; degrees += 7) {
        SCOPED_TRACE(degrees);
        auto doc = std::make_unique<course::TrackDocument>();
        const float a = static_cast<float>(degrees) * 3.14159265f / 180;
        const float mx = 5000 * std::cos(a), my = 5000 * std::sin(a);
        doc->SetCheckpointCount(1);
        doc->SetPathCount(1);
        course::PathPoint& gate = doc->Paths()[0];
        gate.X1 = mx - 50 * std::sin(a);
        gate.Y1 = my + 50 * std::cos(a);
        gate.X2 = mx + 50 * std::sin(a);
        gate.Y2 = my - 50 * std::cos(a);
        LapResult lap = RunLap(*doc, 3000, nullptr);
        EXPECT_FALSE(lap.finished);
        EXPECT_LE(lap.topSpeed, course::ShipTopSpeed);
        EXPECT_EQ(wright::NumberText(lap.topSpeed), "0.6666667");
    }
}

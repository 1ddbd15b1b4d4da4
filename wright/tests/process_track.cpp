// The wright program on tracks: check, dump, diff, render and the lap, run as a process.
#include "wrightprocess.h"

#include <gtest/gtest.h>

#include <QImage>

using Result = wright::testing::Result;

namespace {

// A straight course: checkpoint 0 across x = 100, gates across x = 200 and x = 400 (the slot after
// them never placed), centres at the origin, so the ship steers for each gate's middle in turn.
// gate1 may be squashed to a point, which no move can cross.
std::string StraightTrack(bool crossable = true, const std::string& fences = "-1 \r\n") {
    const std::string secondGate = crossable ? " 0.625 \r\n 0.4166667 \r\n 0.625 \r\n 0.5833333 \r\n"
                                             : " 0.625 \r\n 0.5 \r\n 0.625 \r\n 0.5 \r\n";
    return " 1 \r\n 0.15625 \r\n 0.4166667 \r\n 0.15625 \r\n 0.5833333 \r\n---EndOfCheckpoints---\r\n" +
           fences +
           "---EndOfFences---\r\n3\r\n1\r\nStraight\r\nFalse\r\n---AI Path Points---\r\n 2 \r\n"
           " 0.3125 \r\n 0.4166667 \r\n 0.3125 \r\n 0.5833333 \r\n 0 \r\n 0 \r\n" +
           secondGate + " 0 \r\n 0 \r\n" + " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n";
}

// One open fence of three points: (64, 48), (128, 48), (128, 96).
const std::string kOpenFence = " 0 \r\n 2 \r\n 0.1 \r\n 0.1 \r\n 0.2 \r\n 0.1 \r\n 0.2 \r\n 0.2 \r\n";

using Folder = wright::testing::WrightFolder;

} // namespace

TEST(WrightLap, DrivableTrackFinishes) {
    Folder tmp;
    std::string track = tmp.Put("straight.Track", StraightTrack());
    Result r = tmp.Wright({"lap", track});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "gate 0 crossed at step 895\n"
                     "gate 1 crossed at step 1550\n"
                     "top speed 0.3872541 pixels per step\n"
                     "lap finished at step 1550\n");
    EXPECT_EQ(r.err, "");
}

TEST(WrightLap, TheShippedSampleFinishes) {
    Folder tmp;
    Result r = tmp.Wright({"lap", WRIGHT_SOURCE_DIR "/data/Rally/Oval.Track"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::string gates;
    for (size_t at = r.out.find("gate "); at != std::string::npos; at = r.out.find("gate ", at + 1))
        gates += r.out.substr(at + 5, 1);
    EXPECT_EQ(gates, "012345") << r.out;
}

TEST(WrightLap, UndrivableTrackFailsWithinItsSteps) {
    Folder tmp;
    std::string track = tmp.Put("stuck.Track", StraightTrack(false));
    Result r = tmp.Wright({"lap", track, "--max-steps", "5000"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "gate 0 crossed at step 895\n"
                     "top speed 0.3872541 pixels per step\n"
                     "lap not finished within 5000 steps\n");
}

TEST(WrightLap, TrailPictureShowsTheRunOverTheTrack) {
    Folder tmp;
    std::string track = tmp.Put("straight.Track", StraightTrack());
    std::string trail = tmp.File("trail.png"), plain = tmp.File("plain.png");
    ASSERT_EQ(tmp.Wright({"lap", track, "--trail", trail}).status, 0);
    ASSERT_EQ(tmp.Wright({"render", track, "-o", plain}).status, 0);
    QImage withTrail(QString::fromStdString(trail)), without(QString::fromStdString(plain));
    ASSERT_EQ(withTrail.size(), QSize(640, 480));
    EXPECT_EQ(without.pixel(155, 240), qRgb(96, 96, 96));      // a grid line
    EXPECT_EQ(withTrail.pixel(155, 240), qRgb(255, 255, 255)); // the ship went along it
    EXPECT_EQ(withTrail.pixel(200, 210), qRgb(255, 255, 255)); // gate 0 lit up
    // Nothing written over a picture without --force.
    EXPECT_EQ(tmp.Wright({"lap", track, "--trail", trail}).status, 2);
}

TEST(WrightLap, CommandLineTrouble) {
    Folder tmp;
    std::string track = tmp.Put("straight.Track", StraightTrack());
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{"lap"},
                                               {"lap", track, "--max-steps", "0"},
                                               {"lap", track, "--max-steps", "many"},
                                               {"lap", tmp.Put("f.grav", " -1 \r\n")},
                                               {"lap", tmp.Put("bad.Track", " 1 \r\n x \r\n")}}) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(tmp.Wright(args).status, 2);
    }
    Result help = tmp.Wright({"lap", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: wright lap", 0), 0u);
}

TEST(WrightTrack, CheckDumpAndDiff) {
    Folder tmp;
    std::string a = tmp.Put("a/t.Track", StraightTrack());
    std::string b = tmp.Put("b/t.Track", StraightTrack(true, kOpenFence));
    Result check = tmp.Wright({"check", "--warnings", tmp.str()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out,
              b + ":13: warning: fence 0 is not closed: its last point (128, 96) is not its first (64, 48)\n"
                  "2 files checked: no faults, 1 warning.\n");

    Result diff = tmp.Wright({"diff", a, b});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out, "fence 0: added with 3 points\n");

    std::string c =
        tmp.Put("c/t.Track",
                StraightTrack(true, " 0 \r\n 2 \r\n 0.1 \r\n 0.1 \r\n 0.25 \r\n 0.1 \r\n 0.2 \r\n 0.2 \r\n"));
    EXPECT_EQ(tmp.Wright({"diff", b, c}).out, "fence 0: point 1 moved from (128, 48) to (160, 48)\n");

    Result dump = tmp.Wright({"dump", b});
    EXPECT_EQ(dump.status, 0);
    EXPECT_NE(
        dump.out.find(
            "\"fences\": [\n    [\n      [0.1, 0.1],\n      [0.2, 0.1],\n      [0.2, 0.2]\n    ]\n  ],"),
        std::string::npos)
        << dump.out;
    EXPECT_NE(dump.out.find("\"laps\": \"3\""), std::string::npos);
}

TEST(WrightTrack, BadTrackNamesItsLine) {
    Folder tmp;
    std::string bad = tmp.Put("bad.Track", " 1 \r\n 0.5 \r\n x \r\n");
    Result r = tmp.Wright({"check", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, bad + ":3: should hold a number, but it holds \"x\".\n1 file checked: 1 fault.\n");
}

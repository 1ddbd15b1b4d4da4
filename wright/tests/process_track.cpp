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

// A marker line that does not hold its marker is a fault of its line: the editor reads on as the game
// does, and a deleted marker silently shifts every value below it. A whole-number field holding a
// fraction (the shifted gate value now read as the path count) is a warning.
TEST(WrightTrack, AMissingMarkerIsAFaultAndARoundedCountAWarning) {
    Folder tmp;
    std::string track = StraightTrack();
    track.erase(track.find("---AI Path Points---\r\n"), 22);
    std::string shifted = tmp.Put("shifted.Track", track);
    Result r = tmp.Wright({"check", "--warnings", shifted});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, shifted +
                         ":13: should hold the marker ---AI Path Points---, but it holds \"2 \": a line is missing "
                         "or added above it\n" +
                         shifted +
                         ":14: warning: the number of AI path points holds \"0.3125\", which is not whole: the "
                         "editor and the game take it as 0\n"
                         "1 file checked: 1 fault, 1 warning.\n");

    // Without the fences' marker the reader fails further down; the marker is told too.
    std::string noFences = StraightTrack();
    noFences.erase(noFences.find("---EndOfFences---\r\n"), 19);
    std::string broken = tmp.Put("nofences.Track", noFences);
    Result b = tmp.Wright({"check", broken});
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.out.rfind(broken + ":8: should hold the marker ---EndOfFences---, but it holds \"3\"", 0), 0u)
        << b.out;
}

// The texts are judged by the rule the track reader follows, the whole line: a line the editor's Save
// wrote in quotes reads alike in the game and is no warning; a line a reader of fields would cut is one.
TEST(WrightTrack, QuotingWarningsFollowTheWholeLineRule) {
    struct Case {
        const char* line;
        std::string warning; // empty: none
    } cases[] = {
        {"\"Fast, tight\"", ""},
        {"Plain", ""},
        {"12\" pipe", ""},
        {"Fast, tight",
         ":11: warning: the description \"Fast, tight\" reads as \"Fast\" in a reader that takes fields, as the "
         "game's does: it needs quoting, which the editor's Save gives it\n"},
        {"\"\"Oval\"\"",
         ":11: warning: the description \"\"Oval\"\" reads as \"\" in a reader that takes fields, as the game's "
         "does: no quoting can carry it, so change it in the editor\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Folder tmp;
        std::string track = StraightTrack();
        track.replace(track.find("Straight"), 8, c.line);
        std::string path = tmp.Put("t.Track", track);
        Result r = tmp.Wright({"check", "--warnings", path});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, (c.warning.empty() ? "" : path + c.warning) + "1 file checked: no faults, " +
                             (c.warning.empty() ? "0 warnings" : "1 warning") + ".\n");
    }
}

// The dump gives the fractions the file holds, not the pixels read from them divided again; the diff
// compares the same values, and tells fractions whose pixels print alike by the fractions.
TEST(WrightTrack, DumpAndDiffGoByTheFileValues) {
    Folder tmp;
    std::string track = StraightTrack();
    track.replace(track.find(" 0.15625 "), 9, " .9882812 ");
    std::string dumped = tmp.Put("dumped.Track", track);
    Result dump = tmp.Wright({"dump", dumped});
    EXPECT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("[0.9882812, 0.4166667]"), std::string::npos) << dump.out;

    // Neighbouring Singles: 320 pixels both, but two values in the files.
    track = StraightTrack();
    track.replace(track.find(" 0.15625 "), 9, " 0.5 ");
    std::string a = tmp.Put("a.Track", track);
    track.replace(track.find(" 0.5 "), 5, " 0.50000006 ");
    std::string b = tmp.Put("b.Track", track);
    Result diff = tmp.Wright({"diff", a, b});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out, "checkpoint 0: end 0 moved from (0.5, 0.4166667) in the file to (0.5000001, 0.4166667)\n");
}

// The lap runs as many steps as asked and no more: one that finishes at exactly its last step
// finishes; a gate crossed a second time (the ship turns back through it) is listed again.
TEST(WrightLap, StepLimitAndGatesCrossedAgain) {
    Folder tmp;
    std::string track = tmp.Put("straight.Track", StraightTrack());
    for (auto [steps, status] : {std::pair{"1550", 0}, std::pair{"1549", 1}}) {
        Result r = tmp.Wright({"lap", track, "--max-steps", steps});
        EXPECT_EQ(r.status, status) << steps << r.out;
    }
    // Gate 1's centre far behind the start pulls the ship back through gate 0 once it has crossed it.
    std::string back = StraightTrack();
    const size_t second = back.find(" 0.625 \r\n 0.4166667 \r\n 0.625 \r\n 0.5833333 \r\n");
    back.replace(back.find(" 0 \r\n 0 \r\n", second), 10, "-15.625 \r\n 0 \r\n");
    std::string turning = tmp.Put("back.Track", back);
    Result r = tmp.Wright({"lap", turning, "--max-steps", "4000"});
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> gates;
    for (size_t at = r.out.find("gate "); at != std::string::npos; at = r.out.find("gate ", at + 1))
        gates.push_back(r.out.substr(at, r.out.find('\n', at) - at));
    ASSERT_EQ(gates.size(), 2u) << r.out;
    EXPECT_EQ(gates[0], "gate 0 crossed at step 895");
    EXPECT_EQ(gates[1].rfind("gate 0 crossed at step ", 0), 0u);
}

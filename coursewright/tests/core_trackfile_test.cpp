#include "fileerror.h"
#include "pathtest.h"
#include "safefile.h"
#include "samples.h"
#include "tempfolder.h"
#include "trackfile.h"
#include "valueline.h"

#include <gtest/gtest.h>

using namespace course;

namespace {

std::string Content(const TrackDocument& doc) {
    wright::ValueLineWriter writer;
    writer.Open("test.Track");
    WriteTrackFile(writer, doc);
    return writer.Content();
}

TrackDocument Read(const std::string& content, const TrackDocument& before = {}) {
    wright::ValueLineReader reader;
    reader.OpenText("test.Track", content);
    return ReadTrackFile(reader, before);
}

// The lines of an empty track from laps on, with the given screen-wrapping line.
std::string Tail(const std::string& wrapping) {
    return "3\r\n1\r\nNewTrack\r\n" + wrapping + "\r\n---AI Path Points---\r\n 0 \r\n" +
           " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n";
}

const std::string EmptyHead = " 0 \r\n---EndOfCheckpoints---\r\n-1 \r\n---EndOfFences---\r\n";

} // namespace

TEST(TrackFile, EmptyTrackLineByLine) {
    TrackDocument doc;
    doc.Description = "NewTrack";
    EXPECT_EQ(Content(doc), EmptyHead + Tail("False"));
}

TEST(TrackFile, ThreeWaysOfCountingAndFractionsOfTheCanvas) {
    TrackDocument doc;
    doc.SetCheckpointCount(1);
    doc.Checkpoints()[0] = {320, 240, 160, 120};
    doc.Checkpoints()[1] = {1, 2, 3, 4}; // a half-placed checkpoint is not written
    doc.SetLastFence(1);
    doc.Fences()[0].SetLastPoint(-1); // an empty fence: its -1 and no point lines
    doc.Fences()[1].SetLastPoint(1);
    doc.Fences()[1].Points[0] = {64, 48};
    doc.Fences()[1].Points[1] = {640, 480};
    doc.SetPathCount(2);
    for (int i = 0; i < 3; ++i)
        doc.Paths()[i] = {64.0f * i, 48, 0, 0, 99, 99, 320, 240}; // MidX, MidY are not stored
    doc.Laps = "2.5";
    doc.Rescale = "0.5";
    doc.Description = "Dunes";
    doc.ScreenWrapping = true;

    std::string path;
    for (int i = 0; i < 3; ++i)
        path += " " +
                std::string(i == 0   ? "0"
                            : i == 1 ? "0.1"
                                     : "0.2") +
                " \r\n 0.1 \r\n 0 \r\n 0 \r\n 0.5 \r\n 0.5 \r\n";
    EXPECT_EQ(Content(doc), " 1 \r\n 0.5 \r\n 0.5 \r\n 0.25 \r\n 0.25 \r\n---EndOfCheckpoints---\r\n"
                            " 1 \r\n-1 \r\n 1 \r\n 0.1 \r\n 0.1 \r\n 1 \r\n 1 \r\n---EndOfFences---\r\n"
                            "2.5\r\n0.5\r\nDunes\r\nTrue\r\n---AI Path Points---\r\n 2 \r\n" +
                                path);

    TrackDocument back = Read(Content(doc));
    EXPECT_EQ(back.CheckpointCount(), 1);
    EXPECT_EQ(back.Checkpoints()[0], (Checkpoint{320, 240, 160, 120}));
    EXPECT_EQ(back.LastFence(), 1);
    EXPECT_EQ(back.Fences()[0].LastPoint(), -1);
    EXPECT_EQ(back.Fences()[1].LastPoint(), 1);
    EXPECT_EQ(back.Fences()[1].Points[1], (FencePoint{640, 480}));
    EXPECT_EQ(back.PathCount(), 2);
    EXPECT_EQ(back.Paths()[2].X1, 128);
    EXPECT_EQ(back.Paths()[2].CentreX, 320);
    EXPECT_EQ(back.Paths()[2].MidX, 0);
    EXPECT_EQ(back.Laps, "2.5");
    EXPECT_EQ(back.Rescale, "0.5");
    EXPECT_EQ(back.Description, "Dunes");
    EXPECT_TRUE(back.ScreenWrapping);
}

TEST(TrackFile, ScreenWrappingIsTheWordTrueInAnyCase) {
    const std::pair<const char*, bool> cases[] = {{"True", true},   {"TRUE", true}, {"true", true},
                                                  {"False", false}, {"yes", false}, {"-1", false},
                                                  {"", false}};
    for (const auto& [word, ticked] : cases) {
        TrackDocument before;
        before.ScreenWrapping = !ticked;
        EXPECT_EQ(Read(EmptyHead + Tail(word), before).ScreenWrapping, ticked) << word;
    }
}

// Every text is written so that a reader of fields (the game's: a comma ends a field, a quoted text
// ends at its closing quote) reads back exactly what was saved, and so does the editor's whole-line
// reader; a text no line can carry is refused before anything is written.
TEST(TrackFile, TextsComeBackWholeInBothReadersOrAreRefused) {
    struct Case {
        const char* text;
        bool carried;
    } cases[] = {{"Fast, tight, mean", true}, {"   ", true},       {" leading blank", true},
                 {"trailing blank ", true},   {",", true},         {"a much longer description than 16", true},
                 {"12\" pipe\"", true},       {"\"Oval\"", false}, {"\"", false},
                 {"The \"S\", fast", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TrackDocument doc;
        doc.Description = c.text;
        doc.Laps = " 3";
        if (!c.carried) {
            EXPECT_THROW(Content(doc), wright::FileError);
            continue;
        }
        const std::string content = Content(doc);
        TrackDocument back = Read(content);
        EXPECT_EQ(back.Description, c.text);
        EXPECT_EQ(back.Laps, " 3");
        EXPECT_EQ(back.PathCount(), 0);
        wright::ValueLineReader fields;
        fields.OpenText("t.Track", content);
        for (int i = 0; i < 4; ++i) // count, marker, last fence, marker
            fields.GetString();
        EXPECT_EQ(fields.GetString(), " 3");
        EXPECT_EQ(fields.GetString(), "1");
        EXPECT_EQ(fields.GetString(), c.text);
        EXPECT_EQ(fields.GetString(), "False");
    }
    // A comma a hand-edited line holds without quotes stays in its text, blanks and all, instead of
    // shifting the file; saved again, it goes in quotes.
    std::string edited = " 0 \r\n---End,Of,Checkpoints---\r\n-1 \r\n---EndOfFences---\r\n"
                         "3\r\n1\r\nLoop, the \"long\" way\r\nTrue\r\n---AI Path Points---\r\n 0 \r\n"
                         " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n";
    TrackDocument back = Read(edited);
    EXPECT_EQ(back.Description, "Loop, the \"long\" way");
    EXPECT_TRUE(back.ScreenWrapping);
    back.Description = "Loop, the long way";
    EXPECT_NE(Content(back).find("\r\n\"Loop, the long way\"\r\n"), std::string::npos);
}

// Saving a track, reading it and saving it again gives the same file: a position stored as a fraction
// of the canvas must not move by a last digit with every save.
TEST(TrackFile, SavingWhatWasReadGivesTheSameBytes) {
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    TrackDocument doc;
    doc.SetCheckpointCount(MaxCheckpoints);
    // 0.95312567 of the width is the fraction a fuzzer found drifting; the rest are spread on and off
    // the canvas.
    doc.Checkpoints()[0] = {0.95312567f * CanvasWidth, 1, 2, 3};
    for (int round = 0; round < 50; ++round) {
        for (int i = round == 0 ? 1 : 0; i < MaxCheckpoints; ++i)
            doc.Checkpoints()[i] = {(next() * 3 - 1) * CanvasWidth, (next() * 3 - 1) * CanvasHeight,
                                    next() * CanvasWidth * 20, next() * CanvasHeight * 20};
        const std::string first = Content(doc);
        ASSERT_EQ(Content(Read(first)), first) << "round " << round;
    }
}

TEST(TrackFile, SlotsTheFileDoesNotFillKeepWhatTheyHeld) {
    TrackDocument before;
    before.SetCheckpointCount(3);
    before.Checkpoints()[2] = {7, 7, 7, 7};
    before.Fences()[4].Points[0] = {5, 5};
    TrackDocument back = Read(EmptyHead + Tail("False"), before);
    EXPECT_EQ(back.CheckpointCount(), 0);
    EXPECT_EQ(back.Checkpoints()[2], (Checkpoint{7, 7, 7, 7}));
    EXPECT_EQ(back.Fences()[4].Points[0], (FencePoint{5, 5}));
    EXPECT_EQ(back.LastFence(), -1);
}

TEST(TrackFile, BadFilesAreRefusedNamingTheLine) {
    const std::string fence = " 0 \r\n---EndOfCheckpoints---\r\n 0 \r\n";
    const struct {
        std::string content;
        int line;
    } cases[] = {
        {" 101 \r\n", 1},                                  // more checkpoints than the table
        {"-1 \r\n", 1},                                    // a negative count
        {" 1 \r\n 0.5 \r\n abc \r\n", 3},                  // text where a number belongs
        {" 1 \r\n 0.5 \r\n 0.5 \r\n", 4},                  // ends early
        {" 1 \r\n 0.5 \r\n 1E+37 \r\n", 3},                // a fraction whose pixel no Single holds
        {" 0 \r\n---EndOfCheckpoints---\r\n 100 \r\n", 3}, // a 101st fence
        {fence + " 101 \r\n", 4},                          // a 102nd fence point
        {EmptyHead + "3\r\n1\r\nx\r\nTrue\r\n---AI Path Points---\r\n 100 \r\n", 10}, // a 100th path point
        {EmptyHead + "3\r\n1\r\nx\r\nTrue\r\n---AI Path Points---\r\n 1 \r\n" + std::string(6, '0') + "\r\n",
         12},
        {"", 1},
    };
    for (const auto& c : cases) {
        try {
            Read(c.content);
            ADD_FAILURE() << "read without complaint: " << c.content;
        } catch (const wright::FileError& e) {
            const std::string expected = "Cannot read \"test.Track\": line " + std::to_string(c.line) + " ";
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
        }
    }
}

TEST(TrackFile, SavedOnDiskAndReadBack) {
    wright::testing::TempFolder dir("course");
    TrackDocument doc;
    doc.SetCheckpointCount(1);
    doc.Checkpoints()[0] = {320, 240, 160, 120};
    WriteTrackFile(dir.File("a.Track"), doc);
    EXPECT_EQ(ReadTrackFile(dir.File("a.Track"), {}).Checkpoints()[0], doc.Checkpoints()[0]);
    // A stored 0.25, 0.25 reads back as 160, 120.
    std::string quarter =
        " 1 \r\n 0.25 \r\n 0.25 \r\n .25 \r\n 0.25 \r\n" + EmptyHead.substr(5) + Tail("False");
    EXPECT_EQ(Read(quarter).Checkpoints()[0], (Checkpoint{160, 120, 160, 120}));
    EXPECT_THROW(ReadTrackFile(dir.File("missing.Track"), {}), wright::FileError);
}

TEST(TrackFile, TheShippedSampleReadsWritesBackByteForByteAndItsAIRunFinishes) {
    const std::string path = wright::testing::SampleFile("Rally/Oval.Track");
    TrackDocument doc = ReadTrackFile(path, {});
    EXPECT_EQ(doc.CheckpointCount(), 4);
    EXPECT_EQ(doc.LastFence(), 1);
    EXPECT_EQ(doc.Fences()[0].LastPoint(), 8);
    EXPECT_EQ(doc.PathCount(), 6);
    EXPECT_EQ(doc.Description, "Oval");
    EXPECT_EQ(Content(doc), wright::ReadWholeFile(path));

    // A new user's first "Test AI Path": the ship crosses every gate once, in turn, and the run ends
    // with the last one (then "Done"), in a few seconds of the window's pace.
    PathTest run;
    run.Start(doc);
    std::vector<int> targets;
    long steps = 0;
    while (!run.Done() && steps < 20000) {
        const int before = run.Target;
        run.Step(doc, false, nullptr);
        ++steps;
        if (run.Target != before || run.Done())
            targets.push_back(run.Target);
    }
    EXPECT_TRUE(run.Done()) << "not finished within " << steps << " steps";
    EXPECT_EQ(targets, (std::vector<int>{1, 2, 3, 4, 5, 0}));
}

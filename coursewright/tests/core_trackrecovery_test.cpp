#include "fileerror.h"
#include "trackfile.h"
#include "trackrecovery.h"
#include "valueline.h"

#include <gtest/gtest.h>

using namespace course;

namespace {

// A window in the middle of work: a checkpoint and half of another, a fence, a path point and half of
// the next, box texts that a line of the file cannot carry as they stand, a path and a selection. The
// positions are ones whose fractions of the canvas the file holds exactly.
KeptTrackWindow Working() {
    TrackDocument doc;
    doc.SetCheckpointCount(1);
    doc.Checkpoints()[0] = {100, 90, 100, 150};
    doc.Checkpoints()[1] = {123.25f, 77.7f, 0, 0}; // the first end of the half-placed one
    doc.SetLastFence(0);
    doc.Fences()[0].SetLastPoint(1);
    doc.Fences()[0].Points[0] = {50, 60};
    doc.Fences()[0].Points[1] = {600, 60};
    doc.SetPathCount(1);
    doc.Paths()[0] = {10, 30, 30, 45, 0, 0, 50, 90};
    doc.Paths()[1] = {200, 300, 210, 330, 0, 0, 0, 0}; // under construction
    doc.Description = "Oval";

    KeptTrackWindow kept;
    kept.Track = SnapshotTrack(doc, {});
    kept.Track.Laps = "2.5";
    kept.Track.Rescale = "1,5";
    kept.Track.Description = "two\nlines";
    kept.Track.ScreenWrapping = true;
    kept.Track.SecondEndPending = true;
    kept.Track.PathStage = 2;
    kept.Track.SetCentreArmed = true;
    kept.FilePath = "/tracks/Oval.Track";
    kept.FileLabel = "Oval.Track";
    kept.Mode = AddFencePoints;
    kept.Track.Selected = {0, 0, -1};
    return kept;
}

} // namespace

TEST(TrackRecovery, TheWindowComesBackAsItWasKept) {
    const KeptTrackWindow kept = Working();
    const wright::RecoveryDocument doc = KeepTrackWindow(kept);
    ASSERT_EQ(doc.files.size(), 1u);
    EXPECT_EQ(doc.files[0].first, RecoveredTrackFile);

    const KeptTrackWindow back = TakeUpTrackWindow(doc, "kept.Track", {});
    EXPECT_TRUE(back.Track == kept.Track);
    EXPECT_EQ(back.FilePath, kept.FilePath);
    EXPECT_EQ(back.FileLabel, kept.FileLabel);
    EXPECT_EQ(back.Mode, kept.Mode);

    // The file is the track as a save would write it, line breaks the file cannot hold made blanks.
    TrackDocument saved;
    RestoreTrack(saved, kept.Track);
    saved.Laps = "2.5";
    saved.Rescale = "1,5";
    saved.Description = "two lines";
    saved.ScreenWrapping = true;
    wright::ValueLineWriter writer;
    WriteTrackFile(writer, saved);
    EXPECT_EQ(*doc.File(RecoveredTrackFile), writer.Content());
}

// Facts missing or not of their kind give what a load of the file would show.
TEST(TrackRecovery, FactsThatCannotBeReadGiveWhatALoadWould) {
    wright::RecoveryDocument doc = KeepTrackWindow(Working());
    doc.facts = {{"mode", "9"},          {"list1", "x"},   {"list2", "5"},
                 {"path-stage", "-1"},   {"list3", "0.5"}, {"second-end-pending", "1"},
                 {"first-end-x", "1e99"}};
    const KeptTrackWindow back = TakeUpTrackWindow(doc, "kept.Track", {});
    EXPECT_EQ(back.Mode, AddCheckpoints);
    EXPECT_EQ(back.Track.Selected, (std::array<int16_t, 3>{0, 0, 0}));
    EXPECT_FALSE(back.Track.SecondEndPending);
    EXPECT_EQ(back.Track.PathStage, 0);
    EXPECT_EQ(back.Track.Description, "two lines");
    EXPECT_EQ(back.Track.DocumentDescription, "two lines");
    EXPECT_FALSE(back.FilePath.has_value());
    EXPECT_FALSE(back.FileLabel.has_value());

    doc.files.clear();
    try {
        TakeUpTrackWindow(doc, "kept.Track", {});
        FAIL() << "an entry without its track was taken up";
    } catch (const wright::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("\"kept.Track\": line 1"), std::string::npos) << e.what();
    }
}

// A kept selection past the last entry of its list comes back as the last entry; one within the list,
// or none, comes back as it was.
TEST(TrackRecovery, SelectionsPastTheLastEntryComeBackAsTheLast) {
    const struct {
        const char* list;
        const char* kept;
        size_t index;
        int back;
    } cases[] = {{"list1", "1", 0, 0},  {"list1", "7", 0, 0},  {"list2", "1", 1, 0}, {"list3", "1", 2, 0},
                 {"list3", "-1", 2, -1}, {"list1", "-1", 0, -1}, {"list2", "0", 1, 0}};
    for (const auto& c : cases) {
        wright::RecoveryDocument doc = KeepTrackWindow(Working());
        for (auto& [key, value] : doc.facts)
            if (key == c.list)
                value = c.kept;
        EXPECT_EQ(TakeUpTrackWindow(doc, "kept.Track", {}).Track.Selected[c.index], c.back)
            << c.list << " " << c.kept;
    }
}

// Without a half-placed checkpoint, none comes back, whatever the slot after the last one holds; one
// whose first end is no position (NaN, an infinity) is refused with a message naming the fact, as a
// load refuses such a position.
TEST(TrackRecovery, AHalfPlacedCheckpointComesBackOnlyAsKeptAndOnlyAsAPosition) {
    KeptTrackWindow none = Working();
    none.Track.SecondEndPending = false;
    const KeptTrackWindow back = TakeUpTrackWindow(KeepTrackWindow(none), "kept.Track", {});
    EXPECT_FALSE(back.Track.SecondEndPending);
    EXPECT_EQ((*back.Track.Checkpoints)[1], Checkpoint{});

    for (const char* bad : {"nan", "inf", "-inf"}) {
        for (const char* key : {"first-end-x", "first-end-y"}) {
            wright::RecoveryDocument doc = KeepTrackWindow(Working());
            for (auto& [factKey, value] : doc.facts)
                if (factKey == key)
                    value = bad;
            try {
                TakeUpTrackWindow(doc, "kept.Track", {});
                ADD_FAILURE() << key << " " << bad << " was taken up";
            } catch (const wright::FileError& e) {
                const std::string m = e.what();
                EXPECT_NE(m.find("\"kept.Track\""), std::string::npos) << m;
                EXPECT_NE(m.find(std::string("\"") + key + "\" holds " + bad), std::string::npos) << m;
            }
        }
    }
}

// An armed Set Center comes back with the centre-click stage it set, or not at all; an entry kept
// before the arming was kept comes back unarmed.
TEST(TrackRecovery, SetCenterComesBackOnlyWithItsStage) {
    const struct {
        const char* armed; // nullptr: no such fact
        const char* stage;
        bool armedBack;
        int stageBack;
    } cases[] = {{"1", "2", true, 2}, {"1", "1", false, 1}, {"1", "x", false, 0}, {nullptr, "2", false, 2}};
    for (const auto& c : cases) {
        wright::RecoveryDocument doc = KeepTrackWindow(Working());
        std::erase_if(doc.facts,
                      [](const auto& f) { return f.first == "set-centre-armed" || f.first == "path-stage"; });
        doc.facts.emplace_back("path-stage", c.stage);
        if (c.armed)
            doc.facts.emplace_back("set-centre-armed", c.armed);
        const KeptTrackWindow back = TakeUpTrackWindow(doc, "kept.Track", {});
        EXPECT_EQ(back.Track.SetCentreArmed, c.armedBack) << c.stage;
        EXPECT_EQ(back.Track.PathStage, c.stageBack) << c.stage;
    }
}

// A position whose fraction no line of the file holds exactly comes back as a save and a load would give
// it: on the same pixel, and saved as the same bytes.
TEST(TrackRecovery, PositionsComeBackAsASaveAndLoadWouldGiveThem) {
    KeptTrackWindow kept = Working();
    TrackDocument doc;
    RestoreTrack(doc, kept.Track);
    doc.Checkpoints()[0].Y1 = 100; // 100 / 480 has no exact 7-digit fraction
    kept.Track = SnapshotTrack(doc, {});
    const wright::RecoveryDocument first = KeepTrackWindow(kept);
    const KeptTrackWindow back = TakeUpTrackWindow(first, "kept.Track", {});

    wright::ValueLineWriter writer;
    WriteTrackFile(writer, doc);
    wright::ValueLineReader reader;
    reader.OpenText("saved.Track", writer.Content());
    EXPECT_EQ((*back.Track.Checkpoints)[0].Y1, ReadTrackFile(reader, {}).Checkpoints()[0].Y1);
    EXPECT_NEAR((*back.Track.Checkpoints)[0].Y1, 100, 1e-4);
    EXPECT_EQ(KeepTrackWindow(back).files, first.files);
}

// A track save killed at hundreds of moments leaves the file whole.
#include "killedsave.h"
#include "trackfile.h"
#include "valueline.h"

#include <gtest/gtest.h>

using namespace course;

namespace {

// Every table full: 100 checkpoints, 100 fences of 101 points, 99 complete path points and the one
// under construction.
TrackDocument FullTrack(float salt) {
    TrackDocument doc;
    // A full count makes the writer emit every checkpoint slot rather than stopping early.
    doc.SetCheckpointCount(MaxCheckpoints);
    for (int i = 0; i < MaxCheckpoints; ++i)
        doc.Checkpoints()[i] = {salt * i, 2.0f * i, 3.0f + i, salt};
    // The fence and point setters take the last index, not a count, so MaxFences - 1 and
    // FencePointSlots - 1 fill every slot.
    doc.SetLastFence(MaxFences - 1);
    for (Fence& fence : doc.Fences()) {
        fence.SetLastPoint(FencePointSlots - 1);
        for (int p = 0; p < FencePointSlots; ++p)
            fence.Points[p] = {salt + p, 480.0f - p};
    }
    // The count is the complete paths, but the loop fills all PathSlots, including the slot under
    // construction.
    doc.SetPathCount(MaxCompletePaths);
    for (int i = 0; i < PathSlots; ++i)
        doc.Paths()[i] = {salt, 1, 2, 3, 0, 0, salt * 2, 5.5f};
    // Salts 1.5 and -2.25 give "Full" and "Full again", so the two versions also differ in length.
    doc.Description = salt > 0 ? "Full" : "Full again";
    return doc;
}

// The expected bytes of each version, written in memory by the same writer.
std::string Content(const TrackDocument& doc) {
    wright::ValueLineWriter writer;
    writer.Open("");
    WriteTrackFile(writer, doc);
    return writer.Content();
}

} // namespace

TEST(KilledSave, AFullTrackFileIsTheOldOrTheNewOne) {
    const TrackDocument docs[2] = {FullTrack(1.5f), FullTrack(-2.25f)};
    const wright::testing::FolderBytes versions[2] = {{{"Full.Track", Content(docs[0])}},
                                                      {{"Full.Track", Content(docs[1])}}};
    // An empty result is the pass; the callback saves version v, 0 or 1, into the folder.
    EXPECT_EQ(wright::testing::KilledSavesLeaveWholeFiles("course-killed", versions,
                                                          [&](const std::filesystem::path& folder, int v) {
                                                              WriteTrackFile((folder / "Full.Track").string(),
                                                                             docs[v]);
                                                          }),
              "");
}

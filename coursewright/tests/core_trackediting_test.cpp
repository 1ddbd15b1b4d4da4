/*
 * Tests for the track editor's editing layer: correcting typed values, snapping to the grid, the
 * pointer caption, and click-by-click placing of checkpoints, paths and fences with their
 * take-back and delete steps. They also cover table limits and their refusal messages, drawing a
 * document into a display list, history snapshots, and the document's count and selection rules.
 * Most tests build a TrackDocument and an EditState and pass both through the free functions. The
 * EditState carries the progress of a multi-click placement between calls, so each test issues its
 * calls in the order a user's clicks would come.
 */
#include "trackcanvas.h"
#include "trackediting.h"
#include "trackfile.h"
#include "valueline.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace course;

// CheckTrackValue rewrites the text in place and returns true only if it was already acceptable.
// With the flag true the floor is 1, and with it false the floor is 0.01. Both cap at 100: "150"
// becomes "100", and "1e39", too large for a float, also becomes "100". Text that is not a number,
// or is empty, becomes the floor.
TEST(CheckTrackValue, CorrectsIntoRange) {
    const struct {
        const char* text;
        bool integer;
        const char* result;
        bool ok;
    } cases[] = {
        {"abc", true, "1", false},    {"0", true, "1", false},     {"150", true, "100", false},
        {"2.5", true, "2.5", true},   {"3", true, "3", true},      {"0.5", true, "1", false},
        {"", true, "1", false},       {"0", false, "0.01", false}, {"-3", false, "0.01", false},
        {"250", false, "100", false}, {"0.5", false, "0.5", true}, {"1e39", false, "100", false},
    };
    // Each case starts from its own copy, because the check overwrites the string it is given.
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(CheckTrackValue(text, c.integer), c.ok) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(Snapping, NearestTenHalfwayGoesUpAndTheCaptionDividesBothBy640) {
    // Snapping goes to the nearest multiple of 10, and an exact 5 rounds up: 15 gives 20 and 5
    // gives 10, while 14 gives 10 and 4 gives 0.
    const std::pair<float, float> cases[] = {{14, 10}, {15, 20}, {4, 0}, {5, 10}, {639, 640}, {0, 0}};
    for (auto [v, snapped] : cases)
        EXPECT_EQ(SnapToGrid(v), snapped) << v;
    // The snapped 10 and 20 are divided by 640 and shown with three decimals: 0.015625 prints as
    // 0.016 and 0.03125 as 0.031.
    EXPECT_EQ(PointerCaption("Untitled", SnapToGrid(14), SnapToGrid(15)),
              "Qurzo Track Editor - Untitled  (0.016,0.031)");
    // 320/640 is 0.5 and 240/640 is 0.375, so both coordinates are divided by the width, not the
    // height.
    EXPECT_EQ(PointerCaption("Untitled", 320, 240), "Qurzo Track Editor - Untitled  (0.500,0.375)");
}

TEST(Checkpoints, TwoClicksMakeOneAndBackspaceDropsAHalfPlacedOneWithTheLast) {
    TrackDocument doc;
    EditState s;
    // The first click stores one end in the slot past the count without counting it, so the count
    // stays 0 until the second click.
    EXPECT_FALSE(PlaceCheckpointEnd(doc, s, 10, 20).Refused());
    EXPECT_EQ(doc.CheckpointCount(), 0);
    EXPECT_FALSE(PlaceCheckpointEnd(doc, s, 30, 40).Refused());
    EXPECT_EQ(doc.CheckpointCount(), 1);
    EXPECT_EQ(doc.Checkpoints()[0], (Checkpoint{10, 20, 30, 40}));
    // A third click starts another checkpoint, and SecondEndPending marks it as half-placed.
    EXPECT_FALSE(PlaceCheckpointEnd(doc, s, 50, 60).Refused());
    EXPECT_TRUE(s.SecondEndPending);
    // With a half-placed checkpoint pending, one take-back drops it and the last complete
    // checkpoint together, so the count falls from 1 to 0.
    TakeBackCheckpoint(doc, s);
    EXPECT_EQ(doc.CheckpointCount(), 0);
    EXPECT_FALSE(s.SecondEndPending);
    // Taking back with nothing placed leaves the count at 0.
    TakeBackCheckpoint(doc, s);
    EXPECT_EQ(doc.CheckpointCount(), 0);
}

TEST(Paths, ThreeClicksSecondGateEndFirstAndSetCenterMovesTheSelectedCentre) {
    TrackDocument doc;
    EditState s;
    // The three clicks are stored out of click order: the first click becomes the second gate end
    // (X2, Y2), the second becomes X1, Y1, and the third becomes the centre.
    EXPECT_FALSE(PlacePathClick(doc, s, 1, 2).Refused());
    EXPECT_FALSE(PlacePathClick(doc, s, 3, 4).Refused());
    EXPECT_EQ(doc.PathCount(), 0);
    EXPECT_FALSE(PlacePathClick(doc, s, 5, 6).Refused());
    EXPECT_EQ(doc.PathCount(), 1);
    // A completed path point becomes the selected entry of the path list.
    EXPECT_EQ(doc.Selected(PathList), 0);
    const PathPoint& p = doc.Paths()[0];
    EXPECT_EQ((std::array{p.X1, p.Y1, p.X2, p.Y2, p.CentreX, p.CentreY}),
              (std::array<float, 6>{3, 4, 1, 2, 5, 6}));

    s.Mode = AddCheckpoints;
    // Arming Set Centre also switches the mode to AddPaths, so the next click goes to path
    // placement even from checkpoint mode.
    ArmSetCentre(s);
    EXPECT_EQ(s.Mode, AddPaths);
    // An armed click only moves the centre of the selected point; it adds no point, disarms, and
    // leaves the stage at 0.
    EXPECT_FALSE(PlacePathClick(doc, s, 70, 80).Refused());
    EXPECT_EQ(doc.PathCount(), 1);
    EXPECT_EQ(doc.Paths()[0].CentreX, 70);
    EXPECT_EQ(doc.Paths()[0].CentreY, 80);
    EXPECT_FALSE(s.SetCentreArmed);
    EXPECT_EQ(s.PathStage, 0);

    // Set Center on a point picked in the list moves that one; the list, refilled, selects the last.
    EXPECT_FALSE(PlacePathClick(doc, s, 1, 1).Refused());
    EXPECT_FALSE(PlacePathClick(doc, s, 2, 2).Refused());
    EXPECT_FALSE(PlacePathClick(doc, s, 3, 3).Refused());
    // Completing a second point selects it, index 1.
    EXPECT_EQ(doc.SelectedPath(), 1);
    doc.Select(PathList, 0);
    ArmSetCentre(s);
    EXPECT_FALSE(PlacePathClick(doc, s, 90, 91).Refused());
    EXPECT_EQ(doc.Paths()[0].CentreX, 90);
    EXPECT_EQ(doc.Paths()[1].CentreX, 3);
    EXPECT_EQ(doc.SelectedPath(), 1);

    // Backspace: one point fewer, and the point taken back is no longer selected. With none left,
    // "Set Center" moves slot 0.
    EXPECT_FALSE(PlacePathClick(doc, s, 4, 4).Refused());
    // The click at 4,4 left a first gate end pending; one take-back removes point 1 as well as
    // that pending click, which is why the stage is back to 0.
    TakeBackPath(doc, s);
    EXPECT_EQ(doc.PathCount(), 1);
    EXPECT_EQ(doc.SelectedPath(), 0);
    EXPECT_EQ(s.PathStage, 0);
    // The second take-back removes the last point and the third finds none, so the count stays 0
    // and no list entry is selected.
    TakeBackPath(doc, s);
    TakeBackPath(doc, s);
    EXPECT_EQ(doc.PathCount(), 0);
    EXPECT_EQ(doc.Selected(PathList), -1);
    EXPECT_EQ(doc.SelectedPath(), 0);
}

TEST(Fences, PointsClosingBackspaceAndDeletingOnTheSelectedFence) {
    TrackDocument doc;
    // A point with no fence selected is ignored rather than refused.
    EXPECT_FALSE(AddFencePoint(doc, 1, 1).Refused()); // no fence selected: ignored
    EXPECT_FALSE(AddNewFence(doc).Refused());
    EXPECT_FALSE(AddFencePoint(doc, 10, 10).Refused());
    EXPECT_FALSE(AddFencePoint(doc, 20, 10).Refused());
    EXPECT_FALSE(AddFencePoint(doc, 20, 20).Refused());
    // Closing appends a copy of point 0 as a new last point, so three points become four, the last
    // being 10,10.
    EXPECT_FALSE(CloseFence(doc).Refused());
    EXPECT_EQ(doc.Fences()[0].LastPoint(), 3);
    EXPECT_EQ(doc.Fences()[0].Points[3], (FencePoint{10, 10}));
    // Each take-back lowers LastPoint by one, down to 0 and no further.
    TakeBackFencePoint(doc);
    TakeBackFencePoint(doc);
    EXPECT_EQ(doc.Fences()[0].LastPoint(), 1);
    TakeBackFencePoint(doc);
    TakeBackFencePoint(doc);
    EXPECT_EQ(doc.Fences()[0].LastPoint(), 0); // a fence keeps its point 0

    // A new fence is selected; a point goes to the fence picked, not to the last.
    EXPECT_FALSE(AddNewFence(doc).Refused());
    EXPECT_FALSE(AddNewFence(doc).Refused());
    // Each new fence becomes the selected one, so after two more it is fence 2.
    EXPECT_EQ(doc.SelectedFence(), 2);
    EXPECT_FALSE(AddFencePoint(doc, 7, 8).Refused());
    doc.Select(FenceList, 0);
    EXPECT_FALSE(AddFencePoint(doc, 5, 6).Refused());
    EXPECT_EQ(doc.Fences()[0].LastPoint(), 1);
    // Fence 2 holds only the 7,8 point, which was added before fence 0 was picked.
    EXPECT_EQ(doc.Fences()[2].LastPoint(), 0);

    // Deleting fence 1 of 0 to 2: the former fence 2 moves down.
    doc.Select(FenceList, 1);
    // Deleting fence 1 shifts fence 2 into slot 1 with its points, and LastFence falls from 2 to
    // 1.
    DeleteFence(doc);
    EXPECT_EQ(doc.LastFence(), 1);
    EXPECT_EQ(doc.Fences()[1].LastPoint(), 0);
    EXPECT_EQ(doc.Fences()[1].Points[0], (FencePoint{7, 8}));
    DeleteFence(doc);
    DeleteFence(doc);
    EXPECT_EQ(doc.LastFence(), -1);
    // Deleting with no fences left changes nothing and LastFence stays -1.
    DeleteFence(doc);
    EXPECT_EQ(doc.LastFence(), -1);

    // Closing a fence without points: none selected is ignored; a new one gets as point 0 what its slot held.
    EXPECT_FALSE(CloseFence(doc).Refused());
    EXPECT_FALSE(AddNewFence(doc).Refused());
    EXPECT_FALSE(CloseFence(doc).Refused());
    // A new fence starts with LastPoint -1, so closing it adds point 0, copied from whatever the
    // slot held.
    EXPECT_EQ(doc.Fences()[0].LastPoint(), 0);
    EXPECT_EQ(doc.Fences()[0].Points[0], (FencePoint{10, 10}));
}

TEST(TableLimits, RefusedWithAMessageAndNothingWrittenPastATable) {
    TrackDocument doc;
    EditState s;
    // Each checkpoint takes two clicks, so 2 * MaxCheckpoints clicks fill the table exactly.
    for (int i = 0; i < 2 * MaxCheckpoints; ++i)
        ASSERT_FALSE(PlaceCheckpointEnd(doc, s, 1, 1).Refused());
    EXPECT_EQ(PlaceCheckpointEnd(doc, s, 1, 1).Message(), FullCheckpointsMessage());
    // The refused click leaves the count at the table size and stores nothing past it.
    EXPECT_EQ(doc.CheckpointCount(), MaxCheckpoints);

    for (int i = 0; i < MaxFences; ++i)
        ASSERT_FALSE(AddNewFence(doc).Refused());
    EXPECT_EQ(AddNewFence(doc).Message(), FullFencesMessage());
    // The points go to the last fence added, which is the selected one, until its FencePointSlots
    // slots are full.
    for (int i = 0; i < FencePointSlots; ++i)
        ASSERT_FALSE(AddFencePoint(doc, 1, 1).Refused());
    EXPECT_EQ(AddFencePoint(doc, 1, 1).Message(), FullFenceMessage());
    // Closing is refused too, because the copy of point 0 would need another slot.
    EXPECT_EQ(CloseFence(doc).Message(), FullFenceMessage());
    // Fence 99 is the last one the loop added, and its LastPoint stops at the final slot.
    EXPECT_EQ(doc.Fences()[99].LastPoint(), FencePointSlots - 1);

    // Three clicks complete each path point, so 3 * MaxCompletePaths clicks fill the path table.
    for (int i = 0; i < 3 * MaxCompletePaths; ++i)
        ASSERT_FALSE(PlacePathClick(doc, s, 1, 1).Refused());
    EXPECT_EQ(PlacePathClick(doc, s, 1, 1).Message(),
              FullPathsMessage()); // refused at the first of three clicks
    // Because the refusal comes at the first click, no half-placed path is left behind.
    EXPECT_EQ(s.PathStage, 0);
    ArmSetCentre(s); // moving a centre adds nothing and stays allowed
    EXPECT_FALSE(PlacePathClick(doc, s, 2, 2).Refused());
    EXPECT_EQ(doc.PathCount(), MaxCompletePaths);
}

TEST(TrackPicture, LayersInTheirColours) {
    TrackDocument doc;
    // These fields are set directly rather than by clicks, so slot 2 holds data beyond the count.
    doc.SetCheckpointCount(2);
    doc.Checkpoints()[0] = {10, 10, 10.5f, 20};
    doc.Checkpoints()[1] = {30, 10, 30, 20};
    doc.Checkpoints()[2] = {50, 50, 60, 60}; // half-placed: never drawn
    doc.SetLastFence(1);
    doc.Fences()[0].SetLastPoint(0); // one point: listed, not drawn
    doc.Fences()[1].SetLastPoint(1);
    doc.Fences()[1].Points[0] = {100, 100};
    doc.Fences()[1].Points[1] = {100, 100};
    doc.SetPathCount(1);
    doc.Paths()[0] = {200, 200, 220, 200, 0, 0, 210, 250};
    doc.Paths()[1] = {1, 1, 2, 2, 0, 0, 3, 3};

    using namespace wright;
    // The last argument turns the grid off; the grid case below passes true.
    DrawList list = DrawTrack(doc, {1, 1, 0}, false);
    const auto& ops = list.Ops();
    // There are 12 operations: a clear, two checkpoint lines, four end dots, the fence polyline,
    // the gate line, the centre loop, and two more after it.
    ASSERT_EQ(ops.size(), 1u + 2 + 4 + 1 + 1 + 1 + 2);
    EXPECT_EQ(std::get<ClearOp>(ops[0]).colour, colour::Black);
    EXPECT_EQ(std::get<LineOp>(ops[1]).colour, colours::Checkpoint);
    EXPECT_EQ(std::get<LineOp>(ops[1]).to, (Pt{10, 20})); // 10.5 rounds to the even 10
    // The second checkpoint is drawn in the Selected colour, unlike the first.
    EXPECT_EQ(std::get<LineOp>(ops[2]).colour, colours::Selected);
    EXPECT_EQ(std::get<PointOp>(ops[3]).width, 2);
    EXPECT_EQ(std::get<PointOp>(ops[3]).colour, colours::EndDot);
    // Fence 0, with one point, draws nothing, so the first polyline belongs to fence 1.
    EXPECT_EQ(std::get<PolylineOp>(ops[7]).colour, colours::Selected);
    EXPECT_EQ(std::get<PolylineOp>(ops[7]).points.size(), 2u);
    EXPECT_EQ(std::get<LineOp>(ops[8]).colour, colours::SelectedGate);
    // One path point: a centre loop of length zero.
    EXPECT_EQ(std::get<PolylineOp>(ops[9]).points, (std::vector<Pt>{{210, 250}, {210, 250}}));
    EXPECT_EQ(std::get<PolylineOp>(ops[9]).colour, colours::CentreLoop);

    DrawList grid = DrawTrack(TrackDocument{}, {}, true);
    // The grid draws 63 vertical lines, at x = 10 to 630, and 47 horizontal lines, at y = 10 to
    // 470, on the 640 by 480 canvas.
    ASSERT_EQ(grid.Ops().size(), 1u + 63 + 47);
    EXPECT_EQ(std::get<LineOp>(grid.Ops()[1]).from, (Pt{10, 0}));
    EXPECT_EQ(std::get<LineOp>(grid.Ops()[63]).to, (Pt{630, 480}));
    // The last operation is the horizontal line at y = 470, drawn across to x = 640.
    EXPECT_EQ(std::get<LineOp>(grid.Ops()[110]).to, (Pt{640, 470}));
    EXPECT_EQ(std::get<LineOp>(grid.Ops()[110]).colour, colours::Grid);
}

// The history stays small only while a step shares every table it did not change with the step before.
TEST(Snapshots, ShareEveryTableThatStayedTheSameAndRestoreWhole) {
    TrackDocument doc;
    doc.SetCheckpointCount(2);
    doc.Checkpoints()[1] = {1, 2, 3, 4};
    doc.SetLastFence(2);
    for (int f = 0; f < 3; ++f)
        doc.Fences()[static_cast<size_t>(f)].SetLastPoint(f);
    // Passing an empty previous snapshot makes every table new.
    const TrackSnapshot first = SnapshotTrack(doc, {});

    // Each table pointer compares equal, because nothing changed and the tables are reused from
    // the previous snapshot.
    const TrackSnapshot unchanged = SnapshotTrack(doc, first);
    EXPECT_EQ(unchanged.Checkpoints, first.Checkpoints);
    EXPECT_EQ(unchanged.Paths, first.Paths);
    EXPECT_EQ(unchanged.Fences, first.Fences);

    doc.Select(FenceList, 1);
    EXPECT_FALSE(AddFencePoint(doc, 50, 60).Refused());
    const TrackSnapshot added = SnapshotTrack(doc, first);
    EXPECT_EQ(added.Checkpoints, first.Checkpoints);
    EXPECT_EQ(added.Paths, first.Paths);
    EXPECT_NE(added.Fences, first.Fences);
    // Fences are shared one by one: only fence 1, which gained a point, is a new entry.
    for (size_t f = 0; f < added.Fences->size(); ++f)
        EXPECT_EQ((*added.Fences)[f] == (*first.Fences)[f], f != 1) << f;
    EXPECT_FALSE(added == first);

    // A deleted fence moves the later ones down a place, still shared.
    doc.Select(FenceList, 0);
    DeleteFence(doc);
    const TrackSnapshot deleted = SnapshotTrack(doc, added);
    // After fence 0 is deleted, the old entries 1 and 2 sit at 0 and 1, compared by identity.
    EXPECT_EQ((*deleted.Fences)[0], (*added.Fences)[1]);
    EXPECT_EQ((*deleted.Fences)[1], (*added.Fences)[2]);

    doc.Checkpoints()[0] = {9, 9, 9, 9};
    const TrackSnapshot moved = SnapshotTrack(doc, deleted);
    // Changing only a checkpoint replaces the checkpoint table and keeps the fence table shared.
    EXPECT_NE(moved.Checkpoints, deleted.Checkpoints);
    EXPECT_EQ(moved.Fences, deleted.Fences);

    TrackDocument back;
    RestoreTrack(back, first);
    EXPECT_EQ(back.CheckpointCount(), 2);
    EXPECT_EQ(back.Checkpoints()[1], (Checkpoint{1, 2, 3, 4}));
    EXPECT_EQ(back.LastFence(), 2);
    EXPECT_EQ(back.Fences()[1].LastPoint(), 1);
    // A snapshot of the restored document equals the original, so restoring brings back every
    // table and count.
    EXPECT_TRUE(SnapshotTrack(back, {}) == first);
}

// The counts, a fence's last point among them, stay within their tables whoever sets them; New and Clear
// empty the track but keep its slots, and New names it.
TEST(TrackDocument, CountsStayWithinTheirTables) {
    // For each count, setting its highest value works, while one past either end throws
    // std::out_of_range and leaves the value unchanged.
    TrackDocument doc;
    const struct {
        void (TrackDocument::*set)(int);
        int16_t (TrackDocument::*get)() const;
        int lowest, highest;
    } counts[] = {{&TrackDocument::SetCheckpointCount, &TrackDocument::CheckpointCount, 0, MaxCheckpoints},
                  {&TrackDocument::SetLastFence, &TrackDocument::LastFence, -1, MaxFences - 1},
                  {&TrackDocument::SetPathCount, &TrackDocument::PathCount, 0, MaxCompletePaths}};
    for (const auto& c : counts) {
        (doc.*c.set)(c.highest);
        EXPECT_THROW((doc.*c.set)(c.highest + 1), std::out_of_range);
        EXPECT_THROW((doc.*c.set)(c.lowest - 1), std::out_of_range);
        EXPECT_EQ((doc.*c.get)(), c.highest);
    }
    // A fence's LastPoint ranges from -1 to FencePointSlots - 1.
    Fence& fence = doc.Fences()[0];
    fence.SetLastPoint(FencePointSlots - 1);
    EXPECT_THROW(fence.SetLastPoint(FencePointSlots), std::out_of_range);
    EXPECT_THROW(fence.SetLastPoint(-2), std::out_of_range);
    EXPECT_EQ(fence.LastPoint(), FencePointSlots - 1);
    doc.Checkpoints()[0] = {1, 2, 3, 4};
    doc.Laps = "7";
    // New resets the three counts and the description but keeps Laps and the contents of the
    // slots.
    doc.New();
    EXPECT_EQ(doc.CheckpointCount(), 0);
    EXPECT_EQ(doc.LastFence(), -1);
    EXPECT_EQ(doc.PathCount(), 0);
    EXPECT_EQ(doc.Description, "NewTrack");
    EXPECT_EQ(doc.Laps, "7");
    EXPECT_EQ(doc.Checkpoints()[0], (Checkpoint{1, 2, 3, 4}));
}

// The entry selected in each list decides what the next click acts on: whatever changes the counts, it
// stays an entry of its list or none, and undo gives back the one the change was made with.
TEST(TrackDocument, SelectionsStayEntriesOfTheirLists) {
    // Three of each, the middle entry of each list picked.
    auto threeOfEach = [] {
        // Six checkpoint clicks make three checkpoints, each new fence gets one point, and nine
        // path clicks make three path points.
        TrackDocument doc;
        EditState s;
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(PlaceCheckpointEnd(doc, s, 10, 10).Refused());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(AddNewFence(doc).Refused());
            EXPECT_FALSE(AddFencePoint(doc, 20, 20).Refused());
        }
        for (int i = 0; i < 9; ++i)
            EXPECT_FALSE(PlacePathClick(doc, s, 30, 30).Refused());
        for (TrackList list : {CheckpointList, FenceList, PathList})
            doc.Select(list, 1);
        return doc;
    };
    // Snapshotting a freshly built document records the selection of index 1 in all three lists.
    const TrackSnapshot picked = SnapshotTrack(threeOfEach(), {});
    EditState s;
    TrackDocument loaded;
    // The loaded file holds one checkpoint, no fences and two path points, which is why a load
    // leaves 0, -1 and 1 selected.
    loaded.SetCheckpointCount(1);
    loaded.SetPathCount(2);
    const struct {
        const char* what;
        std::function<void(TrackDocument&)> edit;
        std::array<int16_t, 3> selected;
    } cases[] = {
        {"delete the selected fence", [](TrackDocument& d) { DeleteFence(d); }, {1, 1, 1}},
        {"delete the last fence",
         [](TrackDocument& d) {
             d.Select(FenceList, 2);
             DeleteFence(d);
         },
         {1, 1, 1}},
        {"delete every fence",
         [](TrackDocument& d) {
             // A fourth delete, made after all three fences are gone, does nothing.
             for (int i = 0; i < 4; ++i)
                 DeleteFence(d);
         },
         {1, -1, 1}},
        {"take back the selected points",
         [&s](TrackDocument& d) {
             // Selecting the last entry and then taking it back moves the selection to the entry
             // that remains last, index 1.
             d.Select(PathList, 2);
             d.Select(CheckpointList, 2);
             TakeBackPath(d, s);
             TakeBackCheckpoint(d, s);
         },
         {1, 1, 1}},
        {"load",
         [&loaded](TrackDocument& d) {
             wright::ValueLineWriter writer;
             WriteTrackFile(writer, loaded);
             wright::ValueLineReader reader;
             reader.OpenText("loaded.Track", writer.Content());
             // The current document is passed as the one read over, so the read replaces its
             // counts and selections.
             d = ReadTrackFile(reader, d);
         },
         {0, -1, 1}},
        {"new", [](TrackDocument& d) { d.New(); }, {-1, -1, -1}},
        {"undo",
         [&picked](TrackDocument& d) {
             d.Select(FenceList, 2);
             DeleteFence(d);
             d.Select(PathList, 0);
             // Undo brings back the selections stored in the snapshot, overriding the ones made
             // just before.
             RestoreTrack(d, picked);
         },
         {1, 1, 1}},
        {"undo of a new",
         [&picked](TrackDocument& d) {
             d.New();
             RestoreTrack(d, picked);
         },
         {1, 1, 1}},
        {"undo back to an empty track",
         [](TrackDocument& d) { RestoreTrack(d, SnapshotTrack(TrackDocument{}, {})); },
         {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        TrackDocument doc = threeOfEach();
        c.edit(doc);
        EXPECT_EQ((std::array{doc.Selected(CheckpointList), doc.Selected(FenceList), doc.Selected(PathList)}),
                  c.selected)
            << c.what;
    }

    TrackDocument doc = threeOfEach();
    // Selecting outside -1 to count - 1 throws std::out_of_range, and the previous selection of 1
    // survives.
    EXPECT_THROW(doc.Select(FenceList, 3), std::out_of_range);
    EXPECT_THROW(doc.Select(PathList, -2), std::out_of_range);
    EXPECT_EQ(doc.SelectedFence(), 1);
    doc.Select(PathList, -1);
    EXPECT_EQ(doc.SelectedPath(), 0); // Set Center moves slot 0 while no point is selected
}

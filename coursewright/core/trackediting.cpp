/*
 * Applies each mouse click and key to the track through the document's setters, so every count
 * stays within its table and each list selection follows. Checkpoint and path clicks advance
 * EditState one stage per call. They write into the slot just past the complete entries and raise
 * the count only on the completing click. A full table returns a Refusal before any slot is
 * indexed.
 */
#include "trackediting.h"

#include <cmath>

namespace course {

namespace {

// The selected fence, or none.
Fence* SelectedFence(TrackDocument& doc) {
    const int fence = doc.SelectedFence();
    return fence >= 0 ? &doc.Fences()[static_cast<size_t>(fence)] : nullptr;
}

} // namespace

// The counts come from the table constants, so the messages follow any change of size.
std::string FullCheckpointsMessage() {
    return "The track already holds " + std::to_string(MaxCheckpoints) +
           " checkpoints, the most it can hold. No checkpoint end was placed.";
}
std::string FullFenceMessage() {
    return "This fence already holds " + std::to_string(FencePointSlots) +
           " points, the most a fence can hold. No point was added.";
}
std::string FullFencesMessage() {
    return "The track already holds " + std::to_string(MaxFences) +
           " fences, the most it can hold. No fence was added.";
}
std::string FullPathsMessage() {
    return "The track already holds " + std::to_string(MaxCompletePaths) +
           " AI path points, the most it can hold. No point was placed.";
}

float SnapToGrid(float v) {
    // For example, 14.9 gives 10, 15 gives 20, and -6 gives -10, since floor rounds down.
    return std::floor((v + 5.0f) / 10.0f) * 10.0f;
}

wright::Refusal PlaceCheckpointEnd(TrackDocument& doc, EditState& state, float x, float y) {
    // A load may have filled the table while a first end was waiting.
    if (doc.CheckpointCount() >= MaxCheckpoints)
        return wright::Refusal::Because(FullCheckpointsMessage());
    Checkpoint& c = doc.Checkpoints()[static_cast<size_t>(doc.CheckpointCount())];
    if (!state.SecondEndPending) {
        c.X1 = x;
        c.Y1 = y;
    } else {
        c.X2 = x;
        c.Y2 = y;
        // Only the second end adds to the count. After the first end, SelectLast keeps the last
        // complete checkpoint selected.
        doc.SetCheckpointCount(doc.CheckpointCount() + 1);
    }
    state.SecondEndPending = !state.SecondEndPending;
    doc.SelectLast(CheckpointList);
    return wright::Refusal::None();
}

wright::Refusal AddFencePoint(TrackDocument& doc, float x, float y) {
    Fence* selected = SelectedFence(doc);
    if (!selected)
        return wright::Refusal::None();
    Fence& f = *selected;
    if (f.LastPoint() >= FencePointSlots - 1)
        return wright::Refusal::Because(FullFenceMessage());
    // LastPoint grows first, so the point lands in the new slot; a fence already at LastPoint 100
    // is refused above.
    f.SetLastPoint(f.LastPoint() + 1);
    f.Points[static_cast<size_t>(f.LastPoint())] = {x, y};
    return wright::Refusal::None();
}

wright::Refusal CloseFence(TrackDocument& doc) {
    const Fence* selected = SelectedFence(doc);
    if (!selected)
        return wright::Refusal::None();
    // Copied first: on a fence without points the new point 0 keeps what its slot held.
    const FencePoint first = selected->Points[0];
    return AddFencePoint(doc, first.X, first.Y);
}

wright::Refusal PlacePathClick(TrackDocument& doc, EditState& state, float x, float y) {
    // A Set Center click never adds a point, so it still works with the path table full. Stage 1
    // is not checked because it writes slot PathCount, which exists even at MaxCompletePaths.
    const bool completes = state.PathStage == 2 && !state.SetCentreArmed;
    // Refused at the first click already, so no two clicks are spent on a point that cannot be kept.
    if ((state.PathStage == 0 || completes) && doc.PathCount() >= MaxCompletePaths)
        return wright::Refusal::Because(FullPathsMessage());
    PathPoint& p = doc.Paths()[static_cast<size_t>(doc.PathCount())];
    switch (state.PathStage) {
    case 0:
        p.X2 = x;
        p.Y2 = y;
        state.PathStage = 1;
        break;
    case 1:
        p.X1 = x;
        p.Y1 = y;
        state.PathStage = 2;
        break;
    default:
        if (state.SetCentreArmed) {
            // SelectedPath falls back to slot 0 when nothing is selected. Gate ends already placed
            // in slot PathCount stay there, and the next click rewrites X2.
            PathPoint& selected = doc.Paths()[static_cast<size_t>(doc.SelectedPath())];
            selected.CentreX = x;
            selected.CentreY = y;
            state.SetCentreArmed = false;
        } else {
            p.CentreX = x;
            p.CentreY = y;
            doc.SetPathCount(doc.PathCount() + 1);
        }
        state.PathStage = 0;
        break;
    }
    doc.SelectLast(PathList);
    return wright::Refusal::None();
}

void ArmSetCentre(EditState& state) {
    state.Mode = AddPaths;
    state.SetCentreArmed = true;
    // Stage 2 sends the next click into the third-stage branch of PlacePathClick.
    state.PathStage = 2;
}

void TakeBackCheckpoint(TrackDocument& doc, EditState& state) {
    if (doc.CheckpointCount() > 0)
        doc.SetCheckpointCount(doc.CheckpointCount() - 1);
    // This is cleared either way, so a first end waiting in the slot is abandoned and the next
    // click rewrites X1.
    state.SecondEndPending = false;
}

void TakeBackFencePoint(TrackDocument& doc) {
    Fence* selected = SelectedFence(doc);
    if (!selected)
        return;
    Fence& f = *selected;
    // A fence keeps its point 0; an empty one gets it back.
    f.SetLastPoint(f.LastPoint() > 0 ? f.LastPoint() - 1 : 0);
}

void TakeBackPath(TrackDocument& doc, EditState& state) {
    // The selection goes with the count: the point taken back cannot stay selected.
    if (doc.PathCount() > 0)
        doc.SetPathCount(doc.PathCount() - 1);
    // Resetting the stage abandons a gate under construction; the next path click starts a new
    // one.
    state.PathStage = 0;
}

wright::Refusal AddNewFence(TrackDocument& doc) {
    if (doc.LastFence() >= MaxFences - 1)
        return wright::Refusal::Because(FullFencesMessage());
    doc.SetLastFence(doc.LastFence() + 1);
    // Its point slots keep what they held: only LastPoint says which are in use.
    doc.Fences()[static_cast<size_t>(doc.LastFence())].SetLastPoint(-1);
    doc.SelectLast(FenceList);
    return wright::Refusal::None();
}

void DeleteFence(TrackDocument& doc) {
    // Read before SetLastFence, which may move the selection onto the new last fence.
    const int selected = doc.SelectedFence();
    if (selected < 0)
        return;
    doc.SetLastFence(doc.LastFence() - 1);
    // For example, with LastFence 4 and fence 1 deleted, LastFence becomes 3 and fences 2, 3 and 4
    // are copied into 1, 2 and 3; slot 4 keeps its old points. Deleting the last fence runs no
    // copy.
    for (int i = selected; i <= doc.LastFence(); ++i) {
        Fence& to = doc.Fences()[static_cast<size_t>(i)];
        const Fence& from = doc.Fences()[static_cast<size_t>(i + 1)];
        to.SetLastPoint(from.LastPoint());
        for (int p = 0; p <= from.LastPoint(); ++p)
            to.Points[static_cast<size_t>(p)] = from.Points[static_cast<size_t>(p)];
    }
    doc.SelectLast(FenceList);
}

} // namespace course

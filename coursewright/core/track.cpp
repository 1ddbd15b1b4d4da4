/*
 * Keeps the track's counts and list selections within their tables, corrects the laps and rescale
 * texts, and turns a track into undo snapshots and back. Each setter checks its value through
 * Within, which throws std::out_of_range, and then pulls that list's selection back inside the new
 * count. Snapshots share each unchanged table and fence with the previous one, so an unchanged
 * part costs a pointer copy.
 */
#include "track.h"

#include "numbers.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace course {

namespace {

// The value of a number text as a Single; a magnitude beyond the Single range holds at its largest.
float SingleValue(const std::string& text) {
    // The clamp works in double before narrowing, so "1e300" becomes the largest Single, which the
    // range checks then read as above 100.
    const double big = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(*wright::ParseNumber(text), -big, big));
}

// The corrected texts are put in whole: GCC 12 misreads assigning a short literal in place.
void Put(std::string& text, const char* value) {
    text = std::string(value);
}

} // namespace

namespace {

// Both bounds are inclusive, and the message names the field and value, e.g. "LastPoint 101 is
// beyond its table". Every bound passed here is at most 100, so the result fits int16_t.
int16_t Within(int value, int lowest, int highest, const char* what) {
    if (value < lowest || value > highest)
        throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " is beyond its table");
    return static_cast<int16_t>(value);
}

} // namespace

void Fence::SetLastPoint(int last) {
    lastPoint_ = Within(last, -1, FencePointSlots - 1, "LastPoint");
}

// The count is stored first so that KeepSelectionWithin compares the selection with the new number
// of entries; the two setters below follow the same order.
void TrackDocument::SetCheckpointCount(int count) {
    checkpointCount_ = Within(count, 0, MaxCheckpoints, "CheckpointCount");
    KeepSelectionWithin(CheckpointList);
}

void TrackDocument::SetLastFence(int last) {
    lastFence_ = Within(last, -1, MaxFences - 1, "LastFence");
    KeepSelectionWithin(FenceList);
}

void TrackDocument::SetPathCount(int count) {
    pathCount_ = Within(count, 0, MaxCompletePaths, "PathCount");
    KeepSelectionWithin(PathList);
}

int TrackDocument::Entries(TrackList list) const {
    switch (list) {
    case CheckpointList:
        return checkpointCount_;
    case FenceList:
        return lastFence_ + 1;
    case PathList:
        return pathCount_;
    }
    throw std::out_of_range("no such list");
}

void TrackDocument::Select(TrackList list, int entry) {
    static const char* const names[3] = {"the selected checkpoint", "the selected fence",
                                         "the selected path point"};
    const size_t i = static_cast<size_t>(list);
    // An empty list allows only -1, its range being -1 to -1.
    selected_.at(i) = Within(entry, -1, Entries(list) - 1, names[i]);
}

void TrackDocument::SelectLast(TrackList list) {
    Select(list, Entries(list) - 1);
}

void TrackDocument::KeepSelectionWithin(TrackList list) {
    // For example, with fence 5 selected, lowering LastFence to 2 selects fence 2, and lowering it
    // to -1 selects none.
    if (Selected(list) >= Entries(list))
        SelectLast(list);
}

void TrackDocument::New() {
    Clear();
    Description = "NewTrack";
}

void TrackDocument::Clear() {
    checkpointCount_ = 0;
    lastFence_ = -1;
    pathCount_ = 0;
    selected_ = {-1, -1, -1};
}

// The checks run in order on the text left by the one before. Laps "0.5" passes both range checks
// and then rounds half-even to 0, so it becomes "1". Rescale "0.001" becomes "0.01". A text that
// is not a number returns at once, skipping the rest.
bool CheckTrackValue(std::string& text, bool integerRequired) {
    bool ok = true;
    if (!wright::ReadsAsNumber(text)) {
        Put(text, "1");
        return false;
    }
    if (SingleValue(text) > 100.0f) {
        Put(text, "100");
        ok = false;
    }
    if (0.01f > SingleValue(text)) {
        Put(text, "0.01");
        ok = false;
    }
    if (integerRequired && wright::RoundHalfEven(SingleValue(text)) < 1) {
        Put(text, "1");
        ok = false;
    }
    return ok;
}

bool TrackSnapshot::operator==(const TrackSnapshot& other) const {
    // Two shared tables match when they are one object or hold equal contents; a shared table
    // skips the element-by-element comparison.
    auto same = [](const auto& a, const auto& b) { return a == b || *a == *b; };
    return CheckpointCount == other.CheckpointCount && LastFence == other.LastFence &&
           PathCount == other.PathCount && Laps == other.Laps && Rescale == other.Rescale &&
           Description == other.Description && DocumentDescription == other.DocumentDescription &&
           ScreenWrapping == other.ScreenWrapping && SecondEndPending == other.SecondEndPending &&
           PathStage == other.PathStage && SetCentreArmed == other.SetCentreArmed &&
           Selected == other.Selected && same(Checkpoints, other.Checkpoints) && same(Paths, other.Paths) &&
           (Fences == other.Fences ||
            std::equal(Fences->begin(), Fences->end(), other.Fences->begin(), other.Fences->end(), same));
}

TrackSnapshot SnapshotTrack(const TrackDocument& doc, const TrackSnapshot& last) {
    // Laps, Rescale, Description, ScreenWrapping and the click state stay at their defaults here.
    TrackSnapshot snapshot;
    snapshot.Checkpoints =
        *last.Checkpoints == doc.Checkpoints()
            ? last.Checkpoints
            : std::make_shared<const std::array<Checkpoint, MaxCheckpoints>>(doc.Checkpoints());
    snapshot.CheckpointCount = doc.CheckpointCount();
    snapshot.LastFence = doc.LastFence();
    snapshot.Paths = *last.Paths == doc.Paths()
                         ? last.Paths
                         : std::make_shared<const std::array<PathPoint, PathSlots>>(doc.Paths());
    snapshot.PathCount = doc.PathCount();
    for (TrackList list : {CheckpointList, FenceList, PathList})
        snapshot.Selected[static_cast<size_t>(list)] = doc.Selected(list);
    snapshot.DocumentDescription = doc.Description;
    const TrackSnapshot::FenceList& lastFences = *last.Fences;
    auto fences = std::make_shared<TrackSnapshot::FenceList>();
    fences->reserve(doc.Fences().size());
    // Each of the document's MaxFences slots is kept, not only those up to LastFence. Compared
    // with the empty default list, the sizes differ and a new list is built.
    bool allSame = lastFences.size() == doc.Fences().size();
    for (size_t i = 0; i < doc.Fences().size(); ++i) {
        // A deleted fence moves the ones after it down a place.
        std::shared_ptr<const Fence> same;
        // If fence 3 is deleted, the old fence 4 now sits at 3; it is found at j = 4 and shared,
        // so only fences whose contents changed are copied.
        for (size_t j : {i, i + 1}) {
            if (j < lastFences.size() && *lastFences[j] == doc.Fences()[i]) {
                same = lastFences[j];
                break;
            }
        }
        if (!same)
            same = std::make_shared<const Fence>(doc.Fences()[i]);
        // allSame is already false when the sizes differ, so lastFences[i] is read only within its
        // size. The old list is kept only if each fence was shared at its own index.
        allSame = allSame && same == lastFences[i];
        fences->push_back(std::move(same));
    }
    snapshot.Fences = allSame ? last.Fences : std::move(fences);
    return snapshot;
}

// Each table is copied before its count is set, and selections come last, because Select throws
// for an entry beyond the restored count.
void RestoreTrack(TrackDocument& doc, const TrackSnapshot& snapshot) {
    doc.Checkpoints() = *snapshot.Checkpoints;
    doc.SetCheckpointCount(snapshot.CheckpointCount);
    const TrackSnapshot::FenceList& fences = *snapshot.Fences;
    for (size_t i = 0; i < doc.Fences().size() && i < fences.size(); ++i)
        doc.Fences()[i] = *fences[i];
    doc.SetLastFence(snapshot.LastFence);
    doc.Paths() = *snapshot.Paths;
    doc.SetPathCount(snapshot.PathCount);
    for (TrackList list : {CheckpointList, FenceList, PathList})
        doc.Select(list, snapshot.Selected[static_cast<size_t>(list)]);
    doc.Description = snapshot.DocumentDescription;
}

} // namespace course

#pragma once
// The rally track as the window holds it: fixed tables of checkpoints, fences and AI path points with
// their counts, and the track's options.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace course {

// Every position is a canvas pixel, the canvas being 640 x 480.
inline constexpr float CanvasWidth = 640;
inline constexpr float CanvasHeight = 480;

inline constexpr int MaxCheckpoints = 100;
inline constexpr int MaxFences = 100;
inline constexpr int FencePointSlots = 101;
// The file always carries the path slot under construction as well, so one slot stays free.
inline constexpr int PathSlots = 100;
inline constexpr int MaxCompletePaths = PathSlots - 1;

struct Checkpoint {
    float X1 = 0, Y1 = 0; // the end placed by the first click
    float X2 = 0, Y2 = 0; // the end placed by the second click
    bool operator==(const Checkpoint&) const = default;
};

struct FencePoint {
    float X = 0, Y = 0;
    bool operator==(const FencePoint&) const = default;
};

// A fence: its point slots, and the index of the last point in use, which stays within them so that no
// caller can make a fence that drawing, the path test or writing would run past.
class Fence {
public:
    // Points 0 to LastPoint are in use; -1 means none.
    int16_t LastPoint() const { return lastPoint_; }
    // -1 to FencePointSlots - 1; throws std::out_of_range beyond it.
    void SetLastPoint(int last);

    // The slots above LastPoint keep what they held until they are used again.
    std::array<FencePoint, FencePointSlots> Points{};

    bool operator==(const Fence&) const = default;

private:
    int16_t lastPoint_ = -1;
};

struct PathPoint {
    float X1 = 0, Y1 = 0;           // the gate end placed by the second click
    float X2 = 0, Y2 = 0;           // the gate end placed by the first click
    float MidX = 0, MidY = 0;       // the gate's midpoint, filled by the path test only; never stored
    float CentreX = 0, CentreY = 0; // the spot the ship aims for
    bool operator==(const PathPoint&) const = default;
};

// The window's three lists, each numbering the entries of one table: List1 the complete checkpoints,
// List2 the fences, List3 the complete AI path points.
enum TrackList : int { CheckpointList = 0, FenceList = 1, PathList = 2 };

// The track. Its counts say which slots of the tables are in use and stay within their tables, so no
// caller can make a track that reading, drawing or writing would run past; the slots themselves are
// free to change. The names are those of the track file's fields.
class TrackDocument {
public:
    // Slot CheckpointCount holds a checkpoint whose first end has been placed.
    std::array<Checkpoint, MaxCheckpoints>& Checkpoints() { return checkpoints_; }
    const std::array<Checkpoint, MaxCheckpoints>& Checkpoints() const { return checkpoints_; }
    int16_t CheckpointCount() const { return checkpointCount_; }
    // 0 to MaxCheckpoints; throws std::out_of_range beyond it.
    void SetCheckpointCount(int count);

    std::array<Fence, MaxFences>& Fences() { return fences_; }
    const std::array<Fence, MaxFences>& Fences() const { return fences_; }
    // -1 when there is no fence.
    int16_t LastFence() const { return lastFence_; }
    // -1 to MaxFences - 1; throws std::out_of_range beyond it.
    void SetLastFence(int last);

    // Slot PathCount holds the point under construction, and is written to the file too.
    std::array<PathPoint, PathSlots>& Paths() { return paths_; }
    const std::array<PathPoint, PathSlots>& Paths() const { return paths_; }
    int16_t PathCount() const { return pathCount_; }
    // 0 to MaxCompletePaths; throws std::out_of_range beyond it.
    void SetPathCount(int count);

    // The entries a list numbers: the complete checkpoints, the fences, the complete path points.
    int Entries(TrackList list) const;
    // The entry selected in a list, -1 for none. It decides what the next click acts on (the fence that
    // fence clicks, Backspace, closing and "Delete Fence" act on; the path point "Set Center" moves) and
    // which item of each layer is drawn in its selected colour. It stays -1 or an entry of its list
    // whatever changes the counts: a count that falls to or below it takes it to the new last entry, to
    // none once the list is empty.
    int16_t Selected(TrackList list) const { return selected_[static_cast<size_t>(list)]; }
    // -1 or an entry of the list; throws std::out_of_range beyond it.
    void Select(TrackList list, int entry);
    // What refilling a list does: its last entry is selected, none when it is empty.
    void SelectLast(TrackList list);
    int16_t SelectedFence() const { return Selected(FenceList); }
    // The path point "Set Center" moves: the one selected, or slot 0 while none is.
    int16_t SelectedPath() const { return std::max<int16_t>(Selected(PathList), 0); }

    // New: no checkpoint, fence or path point, and the description "NewTrack". The slots keep what they
    // held (a half-placed checkpoint or path point stays), and so do laps, rescale and screen wrapping.
    void New();
    // Empties the tables alone, as at start-up: the counts at none, nothing selected.
    void Clear();

    // Laps and rescale are kept as typed; Save checks them first.
    std::string Laps = "3";
    std::string Rescale = "1";
    std::string Description = "Untitled";
    bool ScreenWrapping = false;

    bool operator==(const TrackDocument&) const = default;

private:
    std::array<Checkpoint, MaxCheckpoints> checkpoints_{};
    int16_t checkpointCount_ = 0;
    std::array<Fence, MaxFences> fences_{};
    int16_t lastFence_ = -1;
    std::array<PathPoint, PathSlots> paths_{};
    int16_t pathCount_ = 0;
    std::array<int16_t, 3> selected_{-1, -1, -1};

    // Takes a selection the list no longer holds to its last entry.
    void KeepSelectionWithin(TrackList list);
};

// A track as the undo history keeps it, with the half-placed checkpoint or path point and the option
// boxes as typed. The tables are shared, never changed, between snapshots for as long as they stay the
// same: the checkpoints, the path points, each fence and the list of fences, so that a step costs the
// history little more than what it changed.
struct TrackSnapshot {
    using FenceList = std::vector<std::shared_ptr<const Fence>>;
    std::shared_ptr<const std::array<Checkpoint, MaxCheckpoints>> Checkpoints =
        std::make_shared<const std::array<Checkpoint, MaxCheckpoints>>();
    int16_t CheckpointCount = 0;
    std::shared_ptr<const FenceList> Fences = std::make_shared<const FenceList>();
    int16_t LastFence = -1;
    std::shared_ptr<const std::array<PathPoint, PathSlots>> Paths =
        std::make_shared<const std::array<PathPoint, PathSlots>>();
    int16_t PathCount = 0;
    std::string Laps, Rescale, Description;
    // The track's Description, which the caption shows; the description box can differ from it while
    // it is being typed in.
    std::string DocumentDescription;
    bool ScreenWrapping = false;
    // What decides the next click comes back with the track: the half-placed checkpoint, the stage of
    // the path point under construction and an armed "Set Center" (which set that stage to the centre
    // click: the two go together), and the track's entries selected in its three lists (-1 for none):
    // the fence a click adds to and the path point Set Center moves.
    bool SecondEndPending = false;
    int16_t PathStage = 0;
    bool SetCentreArmed = false;
    std::array<int16_t, 3> Selected{-1, -1, -1};
    bool operator==(const TrackSnapshot& other) const;
};

// The track as it stands with its selected entries, sharing with `last` every fence still the same. The
// option boxes are given as the window shows them.
TrackSnapshot SnapshotTrack(const TrackDocument& doc, const TrackSnapshot& last);
// Takes the track back as the snapshot holds it, its selected entries included (the option boxes are
// the window's to fill).
void RestoreTrack(TrackDocument& doc, const TrackSnapshot& snapshot);

// Corrects a laps (integerRequired) or rescale text into its range and tells whether it was valid:
// not a number gives "1", above 100 gives "100", below 0.01 gives "0.01", and a laps value that rounds
// to less than 1 gives "1". Each step works on the text as the steps before left it.
bool CheckTrackValue(std::string& text, bool integerRequired);

} // namespace course

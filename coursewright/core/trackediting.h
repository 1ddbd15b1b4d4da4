#pragma once
// What the mouse and the keys do to the track: placing checkpoint ends, fence points and AI path points,
// closing and deleting fences, and taking back the last placement. Each operation that would need a slot
// beyond its table changes nothing and answers with a refusal that carries the message to show.
#include "refusal.h"
#include "track.h"

#include <string>

namespace course {

enum EditMode : int16_t { AddCheckpoints = 0, AddFencePoints = 1, AddPaths = 2 };

struct EditState {
    int16_t Mode = AddCheckpoints;
    bool SecondEndPending = false; // the next checkpoint click places the second end
    int16_t PathStage = 0;         // which of a path point's three clicks comes next
    bool SetCentreArmed = false;   // the next third-stage click moves the track's SelectedPath centre
};

// The nearest multiple of 10, a value exactly halfway going up: floor((v + 5) / 10) * 10.
float SnapToGrid(float v);

// Checkpoint mode: the first click places X1, Y1 of slot CheckpointCount, the second X2, Y2 and
// completes the checkpoint. The list is refilled after each click: its last entry is selected.
wright::Refusal PlaceCheckpointEnd(TrackDocument& doc, EditState& state, float x, float y);

// Fence mode, on the track's selected fence (none selected: nothing happens).
wright::Refusal AddFencePoint(TrackDocument& doc, float x, float y);
// Closes the selected fence's outline with a copy of point 0 as a new last point.
wright::Refusal CloseFence(TrackDocument& doc);

// AI path mode: the first click gives the gate's second end (X2, Y2), the second its first end (X1, Y1),
// the third the centre, which completes the point, or, after "Set Center", moves SelectedPath's centre.
// The list is refilled after each click: its last entry is selected, after a completing click the new
// point.
wright::Refusal PlacePathClick(TrackDocument& doc, EditState& state, float x, float y);
// "Set Center": the next left click in AI path mode moves the selected point's centre.
void ArmSetCentre(EditState& state);

// Backspace in each mode; in fence mode on the selected fence.
void TakeBackCheckpoint(TrackDocument& doc, EditState& state);
void TakeBackFencePoint(TrackDocument& doc);
void TakeBackPath(TrackDocument& doc, EditState& state);

// A new fence without points after the last one, selected.
wright::Refusal AddNewFence(TrackDocument& doc);
// Removes the selected fence; the later fences move down by one and the last is selected. No fence is
// removed when none is selected.
void DeleteFence(TrackDocument& doc);

std::string FullCheckpointsMessage();
std::string FullFenceMessage();
std::string FullFencesMessage();
std::string FullPathsMessage();

} // namespace course

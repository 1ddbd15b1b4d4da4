#pragma once
// The picture of the track: grid, checkpoints, fences and AI path points in their colours, the cursor
// dot, and the captions that go with them.
#include "drawlist.h"
#include "track.h"

#include <string>

namespace course {

namespace colours {
inline constexpr wright::Rgb Grid{96, 96, 96};
inline constexpr wright::Rgb Checkpoint{255, 0, 0};
inline constexpr wright::Rgb Fence{0, 255, 0};
inline constexpr wright::Rgb Selected{128, 128, 255}; // a selected checkpoint or fence
inline constexpr wright::Rgb Gate{128, 128, 0};
inline constexpr wright::Rgb SelectedGate{255, 255, 128};
inline constexpr wright::Rgb CentreLoop{0, 255, 255};
inline constexpr wright::Rgb EndDot{255, 255, 255};
inline constexpr wright::Rgb Trail{255, 255, 255};
} // namespace colours

// The list entries selected (-1 for none): the layer draws that item in its selected colour.
struct Selection {
    int Checkpoint = -1;
    int Fence = -1;
    int Path = -1;
};

// A position to its pixel, halves to the even neighbour.
wright::Pt ToPixel(float x, float y);

void DrawGrid(wright::DrawList& list);
void DrawCheckpoints(wright::DrawList& list, const TrackDocument& doc, int selected);
void DrawFences(wright::DrawList& list, const TrackDocument& doc, int selected);
void DrawPaths(wright::DrawList& list, const TrackDocument& doc, int selected);

// The whole picture: black, the grid when asked for, then checkpoints, fences and paths on top.
wright::DrawList DrawTrack(const TrackDocument& doc, const Selection& selection, bool drawGrid);

// The cursor dot: a 2-pixel white point that inverts what lies under it; drawn twice, it is gone.
void InvertCursorDot(wright::DrawList& list, wright::Pt at);

// "Qurzo Track Editor - " and the description.
std::string TrackCaption(const std::string& description);
// The same with the pointer position, both coordinates divided by the canvas width:
// "Qurzo Track Editor - Untitled  (0.500,0.375)".
std::string PointerCaption(const std::string& description, float x, float y);

// The list entries: "Check 0", "Fence 0", "Path 0".
std::string CheckpointEntry(int index);
std::string FenceEntry(int index);
std::string PathEntry(int index);

} // namespace course

/*
 * Turns a track into a draw list, layer by layer, and builds the caption and list-entry texts.
 * Each layer draws only the entries within its count and rounds positions through ToPixel. The
 * entry whose index equals the layer's selected value gets the selected colour; -1 matches none.
 */
#include "trackcanvas.h"

#include "numbers.h"

namespace course {

using wright::DrawList;
using wright::Pt;

Pt ToPixel(float x, float y) {
    return {wright::RoundToPixel(x), wright::RoundToPixel(y)};
}

void DrawGrid(DrawList& list) {
    // Lines every 10 pixels inside the 640 x 480 canvas, leaving out its edges: 63 vertical and 47
    // horizontal.
    for (int x = 10; x <= 630; x += 10)
        list.Line({x, 0}, {x, 480}, colours::Grid);
    for (int y = 10; y <= 470; y += 10)
        list.Line({0, y}, {640, y}, colours::Grid);
}

void DrawCheckpoints(DrawList& list, const TrackDocument& doc, int selected) {
    // Only complete checkpoints are drawn; the half-placed one in slot CheckpointCount is not.
    for (int i = 0; i < doc.CheckpointCount(); ++i) {
        const Checkpoint& c = doc.Checkpoints()[static_cast<size_t>(i)];
        list.Line(ToPixel(c.X1, c.Y1), ToPixel(c.X2, c.Y2),
                  i == selected ? colours::Selected : colours::Checkpoint);
    }
    // The end dots go in a second pass so that no later checkpoint line covers them.
    for (int i = 0; i < doc.CheckpointCount(); ++i) {
        const Checkpoint& c = doc.Checkpoints()[static_cast<size_t>(i)];
        list.Point(ToPixel(c.X1, c.Y1), 2, colours::EndDot);
        list.Point(ToPixel(c.X2, c.Y2), 2, colours::EndDot);
    }
}

void DrawFences(DrawList& list, const TrackDocument& doc, int selected) {
    for (int i = 0; i <= doc.LastFence(); ++i) {
        const Fence& f = doc.Fences()[static_cast<size_t>(i)];
        if (f.LastPoint() < 1)
            continue; // fewer than two points make no line
        std::vector<Pt> points;
        points.reserve(static_cast<size_t>(f.LastPoint()) + 1);
        for (int p = 0; p <= f.LastPoint(); ++p)
            points.push_back(ToPixel(f.Points[static_cast<size_t>(p)].X, f.Points[static_cast<size_t>(p)].Y));
        list.Polyline(std::move(points), i == selected ? colours::Selected : colours::Fence);
    }
}

void DrawPaths(DrawList& list, const TrackDocument& doc, int selected) {
    const int count = doc.PathCount();
    for (int i = 0; i < count; ++i) {
        const PathPoint& p = doc.Paths()[static_cast<size_t>(i)];
        list.Line(ToPixel(p.X1, p.Y1), ToPixel(p.X2, p.Y2),
                  i == selected ? colours::SelectedGate : colours::Gate);
    }
    // With one point, the loop is that centre twice, a line of no length.
    if (count > 0) {
        // The centres in path order, closed back to the first.
        std::vector<Pt> loop;
        loop.reserve(static_cast<size_t>(count) + 1);
        for (int i = 0; i < count; ++i)
            loop.push_back(ToPixel(doc.Paths()[static_cast<size_t>(i)].CentreX,
                                   doc.Paths()[static_cast<size_t>(i)].CentreY));
        loop.push_back(loop.front());
        list.Polyline(std::move(loop), colours::CentreLoop);
    }
    // Gate ends go last, over both the gates and the centre loop.
    for (int i = 0; i < count; ++i) {
        const PathPoint& p = doc.Paths()[static_cast<size_t>(i)];
        list.Point(ToPixel(p.X1, p.Y1), 2, colours::EndDot);
        list.Point(ToPixel(p.X2, p.Y2), 2, colours::EndDot);
    }
}

// Later layers draw over earlier ones: paths over fences over checkpoints, all over the grid.
DrawList DrawTrack(const TrackDocument& doc, const Selection& selection, bool drawGrid) {
    DrawList list;
    list.Clear(wright::colour::Black);
    if (drawGrid)
        DrawGrid(list);
    DrawCheckpoints(list, doc, selection.Checkpoint);
    DrawFences(list, doc, selection.Fence);
    DrawPaths(list, doc, selection.Path);
    return list;
}

void InvertCursorDot(DrawList& list, Pt at) {
    list.Invert(true);
    list.Point(at, 2, wright::colour::White);
    list.Invert(false);
}

std::string TrackCaption(const std::string& description) {
    return "Qurzo Track Editor - " + description;
}

// For example, x 320 and y 240 give 0.500 and 0.375, because y is also divided by the width of
// 640.
std::string PointerCaption(const std::string& description, float x, float y) {
    return TrackCaption(description) + "  (" + wright::FormatFixed(x / CanvasWidth, 1, 3) + "," +
           wright::FormatFixed(y / CanvasWidth, 1, 3) + ")";
}

std::string CheckpointEntry(int index) {
    return "Check " + std::to_string(index);
}
std::string FenceEntry(int index) {
    return "Fence " + std::to_string(index);
}
std::string PathEntry(int index) {
    return "Path " + std::to_string(index);
}

} // namespace course

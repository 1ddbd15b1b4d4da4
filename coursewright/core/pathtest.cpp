#include "pathtest.h"

#include "trackcanvas.h"

#include <cmath>

namespace course {

float NormalizeVector(float& x, float& y) {
    if (x == 0 && y == 0)
        return 0;
    const float length = std::sqrt(x * x + y * y);
    x = x / length;
    y = y / length;
    return length;
}

bool SegmentsCross(float shipX, float shipY, float prevX, float prevY, float g1x, float g1y, float g2x,
                   float g2y) {
    const float den = (prevX - shipX) * (g1y - g2y) - (prevY - shipY) * (g1x - g2x);
    if (den == 0)
        return false; // parallel, or no move at all
    const float v = ((g1y - shipY) * (prevX - shipX) - (g1x - shipX) * (prevY - shipY)) / den;
    if (!(v > 0 && v < 1))
        return false;
    const float u = ((g1x - shipX) * (g1y - g2y) - (g1y - shipY) * (g1x - g2x)) / den;
    return u > 0 && u < 1;
}

void PathTest::Start(TrackDocument& doc) {
    const Checkpoint& first = doc.Checkpoints[0];
    ShipX = (first.X1 + first.X2) / 2;
    ShipY = (first.Y1 + first.Y2) / 2;
    VelX = VelY = 0;
    PrevX = ShipX;
    PrevY = ShipY;
    Target = 0;
    done_ = false;
    for (int i = 0; i <= doc.PathCount; ++i) {
        PathPoint& p = doc.Paths[static_cast<size_t>(i)];
        p.MidX = (p.X1 + p.X2) / 2;
        p.MidY = (p.Y1 + p.Y2) / 2;
    }
}

bool PathTest::Step(const TrackDocument& doc, bool escapeHeld, wright::DrawList* draw) {
    if (escapeHeld)
        done_ = true;
    const int count = doc.PathCount;
    // Every gate at every step, the one under construction too: the highest crossed decides the target.
    for (int i = 0; i <= count; ++i) {
        const PathPoint& g = doc.Paths[static_cast<size_t>(i)];
        if (SegmentsCross(ShipX, ShipY, PrevX, PrevY, g.X1, g.Y1, g.X2, g.Y2)) {
            if (draw)
                draw->Line(ToPixel(g.X1, g.Y1), ToPixel(g.X2, g.Y2), colours::Trail);
            Target = i + 1;
            if (Target > count - 1) {
                Target = 0;
                done_ = true;
            }
        }
    }
    PrevX = ShipX;
    PrevY = ShipY;

    // The centre is added to the way to the gate's middle as it is stored, not taken from the ship.
    const PathPoint& t = doc.Paths[static_cast<size_t>(Target)];
    float dx = t.MidX - ShipX + t.CentreX;
    float dy = t.MidY - ShipY + t.CentreY;
    NormalizeVector(dx, dy);
    VelX = VelX + ShipAcceleration * dx;
    VelY = VelY + ShipAcceleration * dy;
    const float speed = NormalizeVector(VelX, VelY);
    const float k = speed > ShipTopSpeed ? ShipTopSpeed : speed;
    VelX = k * VelX;
    VelY = k * VelY;
    ShipX = ShipX + VelX;
    ShipY = ShipY + VelY;
    if (draw)
        draw->Line(ToPixel(ShipX, ShipY), ToPixel(PrevX, PrevY), colours::Trail);
    return done_;
}

} // namespace course

#include "pathtest.h"

#include "trackcanvas.h"

#include <algorithm>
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

void GateTable::Fill(const TrackDocument& doc) {
    count_ = doc.PathCount() + 1;
    for (int i = 0; i < count_; ++i) {
        const PathPoint& g = doc.Paths()[static_cast<size_t>(i)];
        x1_[static_cast<size_t>(i)] = g.X1;
        y1_[static_cast<size_t>(i)] = g.Y1;
        dx_[static_cast<size_t>(i)] = g.X1 - g.X2;
        dy_[static_cast<size_t>(i)] = g.Y1 - g.Y2;
    }
}

// SegmentsCross for every gate, with the same operations in the same order. The sweep divides nothing:
// a quotient q = num / den can only round into (0, 1) when q itself lies in (0, 1), that is when num and
// den have the same sign and 0 < |num| < |den|, which comparisons of the two settle exactly. Only the
// gates that pass this (a crossing or very nearly one) are divided out, as SegmentsCross does.
bool GateTable::Crossed(float shipX, float shipY, float prevX, float prevY,
                        std::array<uint8_t, PathSlots>& hits) const {
    const float mx = prevX - shipX;
    const float my = prevY - shipY;
    const int n =
        count_; // a local: the byte writes below could otherwise change it, for all the compiler knows
    // Nearly every step crosses nothing: a first sweep only asks whether any gate is near a crossing,
    // without writing per gate, and the gates are looked at one by one only when one is.
    auto nearCrossing = [&](int i) {
        const float den = mx * dy_[i] - my * dx_[i];
        const float ax = x1_[i] - shipX;
        const float ay = y1_[i] - shipY;
        const float vNum = ay * mx - ax * my;
        const float uNum = ax * dy_[i] - ay * dx_[i];
        const float size = std::fabs(den);
        // Signs compared one by one: a product of two tiny numbers could round to 0.
        const bool positive = den > 0, negative = den < 0;
        const bool vIn = (((vNum > 0) & positive) | ((vNum < 0) & negative)) & (std::fabs(vNum) < size);
        const bool uIn = (((uNum > 0) & positive) | ((uNum < 0) & negative)) & (std::fabs(uNum) < size);
        return static_cast<int>(vIn & uIn);
    };
    int near = 0; // a whole-width count: lanes of 32 bits need no packing into bytes
    for (int i = 0; i < n; ++i)
        near |= nearCrossing(i);
    if (!near) {
        std::fill_n(hits.begin(), n, uint8_t{0});
        return false;
    }
    for (int i = 0; i < n; ++i)
        hits[i] = static_cast<uint8_t>(nearCrossing(i));
    uint8_t any = 0;
    for (int i = 0; i < n; ++i) {
        if (!hits[i])
            continue;
        const float den = mx * dy_[i] - my * dx_[i];
        const float v = ((y1_[i] - shipY) * mx - (x1_[i] - shipX) * my) / den;
        const float u = ((x1_[i] - shipX) * dy_[i] - (y1_[i] - shipY) * dx_[i]) / den;
        hits[i] = static_cast<uint8_t>(v > 0 && v < 1 && u > 0 && u < 1);
        any |= hits[i];
    }
    return any != 0;
}

void PathTest::Start(TrackDocument& doc) {
    const Checkpoint& first = doc.Checkpoints()[0];
    ShipX = (first.X1 + first.X2) / 2;
    ShipY = (first.Y1 + first.Y2) / 2;
    VelX = VelY = 0;
    PrevX = ShipX;
    PrevY = ShipY;
    Target = 0;
    Speed = 0;
    done_ = false;
    for (int i = 0; i <= doc.PathCount(); ++i) {
        PathPoint& p = doc.Paths()[static_cast<size_t>(i)];
        p.MidX = (p.X1 + p.X2) / 2;
        p.MidY = (p.Y1 + p.Y2) / 2;
    }
    gates_.Fill(doc);
}

bool PathTest::Step(const TrackDocument& doc, bool escapeHeld, wright::DrawList* draw) {
    if (escapeHeld)
        done_ = true;
    const int count = gates_.Count() - 1;
    // Every gate at every step, the one under construction too: the highest crossed decides the target.
    const bool crossed = gates_.Crossed(ShipX, ShipY, PrevX, PrevY, hits_);
    for (int i = 0; crossed && i <= count; ++i) {
        if (hits_[static_cast<size_t>(i)]) {
            const PathPoint& g = doc.Paths()[static_cast<size_t>(i)];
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
    const PathPoint& t = doc.Paths()[static_cast<size_t>(Target)];
    float dx = t.MidX - ShipX + t.CentreX;
    float dy = t.MidY - ShipY + t.CentreY;
    NormalizeVector(dx, dy);
    VelX = VelX + ShipAcceleration * dx;
    VelY = VelY + ShipAcceleration * dy;
    const float speed = NormalizeVector(VelX, VelY);
    const float k = speed > ShipTopSpeed ? ShipTopSpeed : speed;
    Speed = k;
    VelX = k * VelX;
    VelY = k * VelY;
    ShipX = ShipX + VelX;
    ShipY = ShipY + VelY;
    if (draw)
        draw->Line(ToPixel(ShipX, ShipY), ToPixel(PrevX, PrevY), colours::Trail);
    return done_;
}

} // namespace course

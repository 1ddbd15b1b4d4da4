#pragma once
// The AI path test: a simulated ship starts at the middle of the first checkpoint and steers for one AI
// path point after another; every gate it crosses makes the next point its target. Runs without a window:
// the caller paces the steps and shows what each step draws.
#include "drawlist.h"
#include "track.h"

namespace course {

inline constexpr float ShipAcceleration = 0.00025f; // pixels per step per step
inline constexpr float ShipTopSpeed = 0.6666667f;   // pixels per step

// Scales (x, y) to length 1 and gives its former length; (0, 0) stays and gives 0.
float NormalizeVector(float& x, float& y);

// Whether the move from the ship (shipX, shipY) back to where it was (prevX, prevY) properly crosses the
// gate from (g1x, g1y) to (g2x, g2y): strictly between the gate's ends and strictly within the move.
bool SegmentsCross(float shipX, float shipY, float prevX, float prevY, float g1x, float g1y, float g2x,
                   float g2y);

class PathTest {
public:
    // Places the ship at rest at the middle of checkpoint slot 0 (whether or not a checkpoint exists)
    // and fills MidX, MidY of every path slot up to the one under construction.
    void Start(TrackDocument& doc);

    // One step; the track is read afresh. Every gate crossed is drawn white into `draw` (when given)
    // and sets the target to the next point; crossing the last complete point's gate ends the run.
    // escapeHeld ends the run after this step. Gives Done().
    bool Step(const TrackDocument& doc, bool escapeHeld, wright::DrawList* draw);

    bool Done() const { return done_; }

    float ShipX = 0, ShipY = 0;
    float VelX = 0, VelY = 0;
    float PrevX = 0, PrevY = 0;
    int Target = 0;

private:
    bool done_ = false;
};

} // namespace course

#pragma once
// The AI path test: a simulated ship starts at the middle of the first checkpoint and steers for one AI
// path point after another; every gate it crosses makes the next point its target. Runs without a window:
// the caller paces the steps and shows what each step draws.
#include "drawlist.h"
#include "track.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace course {

inline constexpr float ShipAcceleration = 0.00025f; // pixels per step per step
inline constexpr float ShipTopSpeed = 0.6666667f;   // pixels per step

// Scales (x, y) to length 1 and gives its former length; (0, 0) stays and gives 0.
float NormalizeVector(float& x, float& y);

// Whether the move from the ship (shipX, shipY) back to where it was (prevX, prevY) properly crosses the
// gate from (g1x, g1y) to (g2x, g2y): strictly between the gate's ends and strictly within the move.
bool SegmentsCross(float shipX, float shipY, float prevX, float prevY, float g1x, float g1y, float g2x,
                   float g2y);

// The gates of a run, with an index over the track so that a step tests only the gates it could cross.
// Every answer is exactly what SegmentsCross gives for every gate, in gate order.
class GateTable {
public:
    GateTable();
    ~GateTable();
    GateTable(const GateTable&);
    GateTable& operator=(const GateTable&);

    // The gates of path slots 0 to PathCount, the slot under construction included.
    void Fill(const TrackDocument& doc);
    int Count() const { return count_; }
    // The gates that SegmentsCross(ship, prev, gate) reports crossed, in increasing order, into `gates`;
    // gives how many.
    int CrossedGates(float shipX, float shipY, float prevX, float prevY,
                     std::array<uint8_t, PathSlots>& gates) const;
    // The same from testing every gate, as a move the index does not cover is tested.
    int CrossedGatesSweep(float shipX, float shipY, float prevX, float prevY,
                          std::array<uint8_t, PathSlots>& gates) const;
    // hits[i] = SegmentsCross(ship, prev, gate i) for every gate; true when any is crossed.
    bool Crossed(float shipX, float shipY, float prevX, float prevY,
                 std::array<uint8_t, PathSlots>& hits) const;
    // How many gates a short move from (shipX, shipY) is tested against.
    int Candidates(float shipX, float shipY) const;

private:
    bool NearCrossing(size_t i, float shipX, float shipY, float mx, float my) const;
    bool DividedOut(size_t i, float shipX, float shipY, float mx, float my) const;

    int count_ = 0;
    std::array<float, PathSlots> x1_{}, y1_{}, dx_{}, dy_{}; // dx = X1 - X2, dy = Y1 - Y2
    // The index: a grid of square cells over the gates and some room around them, and a coarser one over
    // far more room around that. A cell lists, in increasing order and four to a block, the gates whose
    // line passes near enough for a short move from inside it to cross them; the list is worked out when
    // a ship first comes into the cell. Gates too large or too odd for the grids' bounds are tested at
    // every step; a move that is long or starts outside both grids tests every gate.
    struct Index;
    std::shared_ptr<Index> index_;
};

class PathTest {
public:
    // Places the ship at rest at the middle of checkpoint slot 0 (whether or not a checkpoint exists),
    // fills MidX, MidY of every path slot up to the one under construction, and takes the gates.
    // The track must not change during the run (the window keeps its commands disabled meanwhile).
    void Start(TrackDocument& doc);

    // One step. Every gate crossed is drawn white into `draw` (when given) and sets the target to the
    // next point; crossing the last complete point's gate ends the run. escapeHeld ends the run after
    // this step. Gives Done().
    bool Step(const TrackDocument& doc, bool escapeHeld, wright::DrawList* draw);

    bool Done() const { return done_; }

    float ShipX = 0, ShipY = 0;
    float VelX = 0, VelY = 0;
    float PrevX = 0, PrevY = 0;
    int Target = 0;
    float Speed = 0; // k of the last step: the speed it moved with, never above ShipTopSpeed

private:
    bool done_ = false;
    GateTable gates_;
    std::array<uint8_t, PathSlots> crossed_{};
};

} // namespace course

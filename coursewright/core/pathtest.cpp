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

namespace {

// The index answers for moves of at most this much, |mx| + |my|: a step moves the ship by at most 2/3.
constexpr float kIndexedMove = 1.0f;
// Cells of about this size, at most kMaxCellsPerSide to a side.
constexpr double kCellSize = 8.0;
constexpr double kMaxCellsPerSide = 256;
// Gates with a coordinate or a length beyond these are tested at every step, not through the grid.
constexpr float kIndexedCoordinate = 1e6f;
constexpr float kIndexedGateLength = 1e-20f;

} // namespace

void GateTable::Fill(const TrackDocument& doc) {
    count_ = doc.PathCount + 1;
    for (int i = 0; i < count_; ++i) {
        const PathPoint& g = doc.Paths[static_cast<size_t>(i)];
        x1_[static_cast<size_t>(i)] = g.X1;
        y1_[static_cast<size_t>(i)] = g.Y1;
        dx_[static_cast<size_t>(i)] = g.X1 - g.X2;
        dy_[static_cast<size_t>(i)] = g.Y1 - g.Y2;
    }
    BuildIndex();
}

// Which gates a cell's moves must be tested against. A gate's test can pass only when the ship lies near
// the gate's line: the test needs |uNum| < |den|, with uNum = a x g (a from the ship to the gate's first
// end, g along the gate) and den = m x g (m the move). Each is a difference of two rounded products of
// rounded differences, off by at most about 2^-23 of the sizes multiplied, so passing needs
//     |a x g| / |g| < |m| (1 + 2^-22) + 2^-22 |a| (+ far less where products fall below 2^-126),
// and |a x g| / |g| is the ship's distance from the gate's line, to within 2^-23 |a|. A move of at most
// kIndexedMove from a ship in the grid (|a| at most its diagonal) can thus pass only for a gate whose
// line runs within `reach` of the ship, reach being the move, a generous bound on the rounding, and a
// thousandth for the cell arithmetic below. Nothing is assumed of the gate's extent: a gate far away
// along the move's own line can be reported crossed through rounding alone, and stays a candidate.
void GateTable::BuildIndex() {
    cols_ = rows_ = 0;
    cellStart_.clear();
    cellGates_.clear();
    always_.clear();
    std::vector<int> indexed;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < count_; ++i) {
        const size_t k = static_cast<size_t>(i);
        const float x1 = x1_[k], y1 = y1_[k], dx = dx_[k], dy = dy_[k];
        if (dx == 0 && dy == 0)
            continue; // den is 0 (or not a number) for every move: never crossed
        const bool sane = std::fabs(x1) <= kIndexedCoordinate && std::fabs(y1) <= kIndexedCoordinate &&
                          std::fabs(dx) <= kIndexedCoordinate && std::fabs(dy) <= kIndexedCoordinate &&
                          std::fabs(dx) + std::fabs(dy) >= kIndexedGateLength;
        if (!sane) {
            always_.push_back(static_cast<uint8_t>(i)); // not-a-number, huge or all but zero: every step
            continue;
        }
        indexed.push_back(i);
        for (double x : {double(x1), double(x1) - dx}) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
        for (double y : {double(y1), double(y1) - dy}) {
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (indexed.empty())
        return;
    // Room around the gates for a ship that overshoots; beyond it every gate is tested.
    const double pad = std::max(64.0, 0.5 * std::max(maxX - minX, maxY - minY));
    gridX_ = minX - pad;
    gridY_ = minY - pad;
    const double width = maxX - minX + 2 * pad, height = maxY - minY + 2 * pad;
    cell_ = std::max(kCellSize, std::max(width, height) / kMaxCellsPerSide);
    cols_ = std::max(1, static_cast<int>(std::ceil(width / cell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil(height / cell_)));
    const double reach = kIndexedMove * (1 + 1e-6) + 1e-6 * std::hypot(cols_ * cell_, rows_ * cell_) + 1e-3;

    // (cell, gate) pairs in gate order, then counted into cells: each cell's gates stay in gate order.
    std::vector<std::pair<uint32_t, uint8_t>> pairs;
    for (int i : indexed) {
        const size_t k = static_cast<size_t>(i);
        const double gx = x1_[k], gy = y1_[k], gdx = dx_[k], gdy = dy_[k];
        const double length = std::hypot(gdx, gdy);
        const double nx = gdy / length, ny = -gdx / length; // signed distance: nx (x - gx) + ny (y - gy)
        for (int c = 0; c < cols_; ++c) {
            const double xa = gridX_ + c * cell_;
            const double fa = nx * (xa - gx), fb = nx * (xa + cell_ - gx);
            const double fMin = std::min(fa, fb), fMax = std::max(fa, fb);
            double first = 0, last = rows_ - 1;
            if (ny == 0) {
                if (fMin > reach || fMax < -reach)
                    continue;
            } else {
                // The rows where ny (y - gy) lies in [-reach - fMax, reach - fMin].
                double lo = (-reach - fMax) / ny, hi = (reach - fMin) / ny;
                if (ny < 0)
                    std::swap(lo, hi);
                first = std::max(first, std::floor((gy + lo - gridY_) / cell_));
                last = std::min(last, std::floor((gy + hi - gridY_) / cell_));
            }
            if (first > last)
                continue;
            for (int r = static_cast<int>(first); r <= static_cast<int>(last); ++r)
                pairs.emplace_back(static_cast<uint32_t>(r * cols_ + c), static_cast<uint8_t>(i));
        }
    }
    cellStart_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_) + 1, 0);
    for (const auto& [cell, gate] : pairs)
        ++cellStart_[cell + 1];
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    cellGates_.resize(pairs.size());
    std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (const auto& [cell, gate] : pairs)
        cellGates_[next[cell]++] = gate;
}

// The tests of SegmentsCross for gate i, with the same operations in the same order, in two stages. The
// first divides nothing: a quotient q = num / den can only round into (0, 1) when q itself lies in
// (0, 1), that is when num and den have the same sign and 0 < |num| < |den|, which comparisons of the two
// settle exactly. Only the gates that pass it (a crossing or very nearly one) are divided out.
inline bool GateTable::NearCrossing(size_t i, float shipX, float shipY, float mx, float my) const {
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
    return vIn & uIn;
}

inline bool GateTable::DividedOut(size_t i, float shipX, float shipY, float mx, float my) const {
    const float den = mx * dy_[i] - my * dx_[i];
    const float v = ((y1_[i] - shipY) * mx - (x1_[i] - shipX) * my) / den;
    const float u = ((x1_[i] - shipX) * dy_[i] - (y1_[i] - shipY) * dx_[i]) / den;
    return v > 0 && v < 1 && u > 0 && u < 1;
}

int GateTable::CrossedGates(float shipX, float shipY, float prevX, float prevY,
                            std::array<uint8_t, PathSlots>& gates) const {
    const float mx = prevX - shipX;
    const float my = prevY - shipY;
    if (cols_ == 0 || !(std::fabs(mx) + std::fabs(my) <= kIndexedMove))
        return CrossedGatesSweep(shipX, shipY, prevX, prevY, gates);
    const double cx = std::floor((shipX - gridX_) / cell_);
    const double cy = std::floor((shipY - gridY_) / cell_);
    if (!(cx >= 0 && cx < cols_ && cy >= 0 && cy < rows_)) // outside the grid, or not a number
        return CrossedGatesSweep(shipX, shipY, prevX, prevY, gates);
    const size_t cell = static_cast<size_t>(cy) * static_cast<size_t>(cols_) + static_cast<size_t>(cx);
    int n = 0;
    for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        const size_t i = cellGates_[k];
        if (NearCrossing(i, shipX, shipY, mx, my) && DividedOut(i, shipX, shipY, mx, my))
            gates[static_cast<size_t>(n++)] = static_cast<uint8_t>(i);
    }
    const int fromCell = n;
    for (uint8_t i : always_)
        if (NearCrossing(i, shipX, shipY, mx, my) && DividedOut(i, shipX, shipY, mx, my))
            gates[static_cast<size_t>(n++)] = i;
    if (fromCell > 0 && n > fromCell)
        std::sort(gates.begin(), gates.begin() + n);
    return n;
}

int GateTable::CrossedGatesSweep(float shipX, float shipY, float prevX, float prevY,
                                 std::array<uint8_t, PathSlots>& gates) const {
    const float mx = prevX - shipX;
    const float my = prevY - shipY;
    const size_t count = static_cast<size_t>(count_);
    // Nearly every step crosses nothing: a first sweep only asks whether any gate is near a crossing,
    // without writing per gate, and the gates are looked at one by one only when one is.
    int near = 0; // a whole-width flag: lanes of 32 bits need no packing into bytes
    for (size_t i = 0; i < count; ++i)
        near |= static_cast<int>(NearCrossing(i, shipX, shipY, mx, my));
    if (!near)
        return 0;
    int n = 0;
    for (size_t i = 0; i < count; ++i)
        if (NearCrossing(i, shipX, shipY, mx, my) && DividedOut(i, shipX, shipY, mx, my))
            gates[static_cast<size_t>(n++)] = static_cast<uint8_t>(i);
    return n;
}

bool GateTable::Crossed(float shipX, float shipY, float prevX, float prevY,
                        std::array<uint8_t, PathSlots>& hits) const {
    std::array<uint8_t, PathSlots> gates;
    const int n = CrossedGates(shipX, shipY, prevX, prevY, gates);
    std::fill_n(hits.begin(), count_, uint8_t{0});
    for (int k = 0; k < n; ++k)
        hits[gates[static_cast<size_t>(k)]] = 1;
    return n > 0;
}

int GateTable::Candidates(float shipX, float shipY) const {
    if (cols_ == 0)
        return count_;
    const double cx = std::floor((shipX - gridX_) / cell_);
    const double cy = std::floor((shipY - gridY_) / cell_);
    if (!(cx >= 0 && cx < cols_ && cy >= 0 && cy < rows_))
        return count_;
    const size_t cell = static_cast<size_t>(cy) * static_cast<size_t>(cols_) + static_cast<size_t>(cx);
    return static_cast<int>(cellStart_[cell + 1] - cellStart_[cell] + always_.size());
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
    gates_.Fill(doc);
}

bool PathTest::Step(const TrackDocument& doc, bool escapeHeld, wright::DrawList* draw) {
    if (escapeHeld)
        done_ = true;
    const int count = gates_.Count() - 1;
    // Every gate that the step crosses, the one under construction too, in increasing order: the highest
    // crossed decides the target. The index leaves out only gates that cannot be crossed.
    const int crossed = gates_.CrossedGates(ShipX, ShipY, PrevX, PrevY, crossed_);
    for (int k = 0; k < crossed; ++k) {
        const int i = crossed_[static_cast<size_t>(k)];
        const PathPoint& g = doc.Paths[static_cast<size_t>(i)];
        if (draw)
            draw->Line(ToPixel(g.X1, g.Y1), ToPixel(g.X2, g.Y2), colours::Trail);
        Target = i + 1;
        if (Target > count - 1) {
            Target = 0;
            done_ = true;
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

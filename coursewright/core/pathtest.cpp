#include "pathtest.h"

#include "trackcanvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define COURSE_GATE_LANES_SSE2 1
#endif

namespace course {

float NormalizeVector(float& x, float& y) {
    if (x == 0 && y == 0)
        return 0;
    const float length = std::sqrt(x * x + y * y);
    x = x / length;
    y = y / length;
    return length;
}

namespace {

// Whether num / den can round into (0, 1): only when the quotient itself lies there, that is when num
// has den's sign and is smaller in size. Not a number compares false.
inline bool MayFallInside(float num, float den) {
    return den > 0 ? num > 0 && num < den : num < 0 && num > den;
}

} // namespace

bool SegmentsCross(float shipX, float shipY, float prevX, float prevY, float g1x, float g1y, float g2x,
                   float g2y) {
    const float den = (prevX - shipX) * (g1y - g2y) - (prevY - shipY) * (g1x - g2x);
    if (den == 0)
        return false; // parallel, or no move at all
    const float vNum = (g1y - shipY) * (prevX - shipX) - (g1x - shipX) * (prevY - shipY);
    const float uNum = (g1x - shipX) * (g1y - g2y) - (g1y - shipY) * (g1x - g2x);
    // Nearly every gate tested is far from crossed and is settled here without dividing; `wright lap`
    // asks this of the gate just passed at every step.
    if (!MayFallInside(vNum, den) || !MayFallInside(uNum, den))
        return false;
    const float v = vNum / den;
    if (!(v > 0 && v < 1))
        return false;
    const float u = uNum / den;
    return u > 0 && u < 1;
}

namespace {

// The index answers for moves of at most this much, |mx| + |my|: a step moves the ship by at most 2/3.
constexpr float kIndexedMove = 1.0f;
// Cells of about this size, at most kMaxCellsPerSide to a side: small enough that a cell of a track
// of 100 gates near one another lists one gate or none.
constexpr double kCellSize = 3.0;
constexpr double kMaxCellsPerSide = 512;
// The coarse grid around the fine one reaches this far beyond the gates, at least: a ship turns at 2/3
// of a pixel a step with 0.00025 of steering, on a circle some 3,600 across, and one that misses its
// target can swing that far out of the track before it comes back.
constexpr double kOuterRoom = 4096;
// Gates with a coordinate or a length beyond these are tested at every step, not through the grid.
constexpr float kIndexedCoordinate = 1e6f;
constexpr float kIndexedGateLength = 1e-20f;
constexpr uint32_t kUnknownCell = UINT32_MAX;
// A lane of a block that holds no gate: its gate has no length, so den is 0 for every move.
constexpr uint8_t kNoGate = UINT8_MAX;

} // namespace

// Four of a cell's gates side by side, as the step's first test reads them, and which they are. A lane
// without a gate has all four numbers 0: den is then 0 and the lane never passes. A cell's list is whole
// blocks, so that a step in any cell near up to four gates' lines runs the same few instructions and
// branches only when a gate is close to being crossed; a cell near none has no block at all.
struct GateBlock {
    alignas(16) float x1[4], y1[4], dx[4], dy[4];
    uint8_t gate[4];
};

// The grid and what it found so far, for one set of gates. Shared by the tables of every run on the same
// gates in a thread: a run started over, or `wright lap`'s own table beside its run, finds the cells that
// an earlier run worked out.
struct GateTable::Index {
    // Square cells over a rectangle, each with its list of gates once a ship has been in it.
    struct Grid {
        double x0 = 0, y0 = 0, cell = 1, perCell = 1, reach = 0;
        int cols = 0, rows = 0;
        std::vector<uint32_t> first;  // a cell's first block
        std::vector<uint8_t> blockCount; // and how many it has

        void Lay(double left, double top, double width, double height) {
            cell = std::max(kCellSize, std::max(width, height) / kMaxCellsPerSide);
            perCell = 1 / cell;
            x0 = left;
            y0 = top;
            cols = std::max(1, static_cast<int>(std::ceil(width / cell)));
            rows = std::max(1, static_cast<int>(std::ceil(height / cell)));
            // The move, a generous bound on the rounding for a ship and a gate both in the grid, and a
            // thousandth for the cell arithmetic (see Build).
            reach = kIndexedMove * (1 + 1e-6) + 1e-6 * std::hypot(cols * cell, rows * cell) + 1e-3;
            first.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), kUnknownCell);
            blockCount.assign(first.size(), 0);
        }
        // The cell that (x, y) lies in, or SIZE_MAX outside the grid (or not a number). Multiplying by
        // the inverse instead of dividing may put a point within a few billionths of a cell's side into
        // its neighbour, which the thousandth in `reach` covers; a whole quotient needs no floor once it
        // is known not to be negative.
        size_t CellAt(float x, float y) const {
            const double cx = (double(x) - x0) * perCell, cy = (double(y) - y0) * perCell;
            if (!(cx >= 0 && cx < cols && cy >= 0 && cy < rows))
                return SIZE_MAX;
            return static_cast<size_t>(cy) * static_cast<size_t>(cols) + static_cast<size_t>(cx);
        }
    };

    int count = 0;
    std::array<float, PathSlots> x1{}, y1{}, dx{}, dy{}; // the gates it was built for
    Grid fine;                                            // over the gates and some room around them
    Grid outer;                                           // coarser, over far more room around that
    std::vector<uint8_t> indexed;                         // the gates in the grids, in order
    std::vector<uint8_t> always;                          // the gates tested at every step
    std::array<double, PathSlots> normalX{}, normalY{};   // each indexed gate's unit normal
    std::vector<GateBlock> blocks;                        // 0, empty, is where empty lists point
    std::map<std::string, uint32_t> lists;                // where each list is: neighbours share theirs

    bool Holds(const GateTable& t) const {
        return count == t.count_ && std::memcmp(&x1, &t.x1_, sizeof x1) == 0 &&
               std::memcmp(&y1, &t.y1_, sizeof y1) == 0 && std::memcmp(&dx, &t.dx_, sizeof dx) == 0 &&
               std::memcmp(&dy, &t.dy_, sizeof dy) == 0;
    }
    void Build(const GateTable& t);
    void FillCell(Grid& grid, size_t c);
    // The blocks of the cell that (x, y) lies in, fine or coarse, and how many; null beyond both grids.
    const GateBlock* BlocksAt(float x, float y, size_t& blockCount) {
        Grid* grid = &fine;
        size_t c = fine.CellAt(x, y);
        if (c == SIZE_MAX) {
            grid = &outer;
            c = outer.CellAt(x, y);
            if (c == SIZE_MAX)
                return nullptr;
        }
        if (grid->first[c] == kUnknownCell)
            FillCell(*grid, c);
        blockCount = grid->blockCount[c];
        return blocks.data() + grid->first[c];
    }
};

void GateTable::Fill(const TrackDocument& doc) {
    count_ = doc.PathCount() + 1;
    x1_.fill(0);
    y1_.fill(0);
    dx_.fill(0);
    dy_.fill(0);
    for (int i = 0; i < count_; ++i) {
        const PathPoint& g = doc.Paths()[static_cast<size_t>(i)];
        x1_[static_cast<size_t>(i)] = g.X1;
        y1_[static_cast<size_t>(i)] = g.Y1;
        dx_[static_cast<size_t>(i)] = g.X1 - g.X2;
        dy_[static_cast<size_t>(i)] = g.Y1 - g.Y2;
    }
    thread_local std::shared_ptr<Index> latest;
    if (index_ && index_->Holds(*this))
        return;
    if (latest && latest->Holds(*this)) {
        index_ = latest;
        return;
    }
    index_ = std::make_shared<Index>();
    index_->Build(*this);
    latest = index_;
}

GateTable::GateTable() = default;
GateTable::~GateTable() = default;
GateTable::GateTable(const GateTable&) = default;
GateTable& GateTable::operator=(const GateTable&) = default;

// Which gates a cell's moves must be tested against. A gate's test can pass only when the ship lies near
// the gate's line: the test needs |uNum| < |den|, with uNum = a x g (a from the ship to the gate's first
// end, g along the gate) and den = m x g (m the move). Each is a difference of two rounded products of
// rounded differences, off by at most about 2^-23 of the sizes multiplied, so passing needs
//     |a x g| / |g| < |m| (1 + 2^-22) + 2^-22 |a| (+ far less where products fall below 2^-126),
// and |a x g| / |g| is the ship's distance from the gate's line, to within 2^-23 |a|. A move of at most
// kIndexedMove from a ship in a grid (|a| at most its diagonal) can thus pass only for a gate whose
// line runs within `reach` of the ship, reach being the move, a generous bound on the rounding, and a
// thousandth for the cell arithmetic. Nothing is assumed of the gate's extent: a gate far away along the
// move's own line can be reported crossed through rounding alone, and stays a candidate.
//
// A cell's list is worked out the first time a ship is in it: a run visits a small part of the grid.
void GateTable::Index::Build(const GateTable& t) {
    count = t.count_;
    x1 = t.x1_;
    y1 = t.y1_;
    dx = t.dx_;
    dy = t.dy_;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        const float gx = x1[k], gy = y1[k], gdx = dx[k], gdy = dy[k];
        if (gdx == 0 && gdy == 0)
            continue; // den is 0 (or not a number) for every move: never crossed
        const bool sane = std::fabs(gx) <= kIndexedCoordinate && std::fabs(gy) <= kIndexedCoordinate &&
                          std::fabs(gdx) <= kIndexedCoordinate && std::fabs(gdy) <= kIndexedCoordinate &&
                          std::fabs(gdx) + std::fabs(gdy) >= kIndexedGateLength;
        if (!sane) {
            always.push_back(static_cast<uint8_t>(i)); // not-a-number, huge or all but zero: every step
            continue;
        }
        indexed.push_back(static_cast<uint8_t>(i));
        const double length = std::hypot(double(gdx), double(gdy));
        normalX[k] = gdy / length; // signed distance from the line: nx (x - x1) + ny (y - y1)
        normalY[k] = -gdx / length;
        for (double x : {double(gx), double(gx) - gdx}) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
        for (double y : {double(gy), double(gy) - gdy}) {
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (indexed.empty())
        return;
    // Room around the gates for a ship that overshoots, in fine cells and then in coarse ones; beyond
    // both every gate is tested.
    const double extent = std::max(maxX - minX, maxY - minY);
    for (auto [grid, pad] : {std::pair{&fine, std::max(64.0, 0.5 * extent)},
                             std::pair{&outer, std::max(kOuterRoom, 2 * extent)}})
        grid->Lay(minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad);
    blocks.assign(1, GateBlock{});
    std::fill(std::begin(blocks[0].gate), std::end(blocks[0].gate), kNoGate);
    lists[std::string()] = 0;
}

void GateTable::Index::FillCell(Grid& grid, size_t c) {
    const double cell = grid.cell, reach = grid.reach;
    const double xa = grid.x0 + static_cast<double>(c % static_cast<size_t>(grid.cols)) * cell;
    const double ya = grid.y0 + static_cast<double>(c / static_cast<size_t>(grid.cols)) * cell;
    std::vector<uint8_t> list;
    for (uint8_t i : indexed) {
        // The signed distances of the cell's corners from the gate's line: the cell is near the line when
        // they reach into [-reach, reach].
        const double nx = normalX[i], ny = normalY[i];
        const double fx1 = nx * (xa - x1[i]), fx2 = nx * (xa + cell - x1[i]);
        const double fy1 = ny * (ya - y1[i]), fy2 = ny * (ya + cell - y1[i]);
        const double lowest = std::min(fx1, fx2) + std::min(fy1, fy2);
        const double highest = std::max(fx1, fx2) + std::max(fy1, fy2);
        if (lowest <= reach && highest >= -reach)
            list.push_back(i);
    }
    // Cells side by side mostly list the same gates: each list is kept once.
    const size_t blockCount = (list.size() + 3) / 4;
    auto [at, added] =
        lists.try_emplace(std::string(list.begin(), list.end()), static_cast<uint32_t>(blocks.size()));
    if (added) {
        for (size_t b = 0; b < blockCount; ++b) {
            GateBlock block{};
            for (size_t lane = 0; lane < 4; ++lane) {
                const size_t k = 4 * b + lane;
                block.gate[lane] = k < list.size() ? list[k] : kNoGate;
                if (k < list.size()) {
                    const uint8_t i = list[k];
                    block.x1[lane] = x1[i];
                    block.y1[lane] = y1[i];
                    block.dx[lane] = dx[i];
                    block.dy[lane] = dy[i];
                }
            }
            blocks.push_back(block);
        }
    }
    grid.first[c] = at->second;
    grid.blockCount[c] = static_cast<uint8_t>(blockCount);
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

namespace {

// NearCrossing for the four lanes of a block at once, with the same operations on each lane: bit k of
// the answer is set when lane k passes.
inline int NearLanes(const GateBlock& b, float shipX, float shipY, float mx, float my) {
#ifdef COURSE_GATE_LANES_SSE2
    const __m128 x1 = _mm_load_ps(b.x1), y1 = _mm_load_ps(b.y1);
    const __m128 dx = _mm_load_ps(b.dx), dy = _mm_load_ps(b.dy);
    const __m128 vmx = _mm_set1_ps(mx), vmy = _mm_set1_ps(my);
    const __m128 den = _mm_sub_ps(_mm_mul_ps(vmx, dy), _mm_mul_ps(vmy, dx));
    const __m128 ax = _mm_sub_ps(x1, _mm_set1_ps(shipX));
    const __m128 ay = _mm_sub_ps(y1, _mm_set1_ps(shipY));
    const __m128 vNum = _mm_sub_ps(_mm_mul_ps(ay, vmx), _mm_mul_ps(ax, vmy));
    const __m128 uNum = _mm_sub_ps(_mm_mul_ps(ax, dy), _mm_mul_ps(ay, dx));
    // With each numerator's sign flipped where den is negative (exactly, by its sign bit), "same sign
    // as den and smaller in size" is 0 < num < |den|. A den of 0 or not a number passes nothing, as in
    // NearCrossing.
    const __m128 zero = _mm_setzero_ps();
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 denSign = _mm_and_ps(den, signBit);
    const __m128 size = _mm_andnot_ps(signBit, den);
    const __m128 v = _mm_xor_ps(vNum, denSign), u = _mm_xor_ps(uNum, denSign);
    const __m128 vIn = _mm_and_ps(_mm_cmpgt_ps(v, zero), _mm_cmplt_ps(v, size));
    const __m128 uIn = _mm_and_ps(_mm_cmpgt_ps(u, zero), _mm_cmplt_ps(u, size));
    return _mm_movemask_ps(_mm_and_ps(vIn, uIn));
#else
    int mask = 0;
    for (int k = 0; k < 4; ++k) {
        const float den = mx * b.dy[k] - my * b.dx[k];
        const float ax = b.x1[k] - shipX;
        const float ay = b.y1[k] - shipY;
        const float vNum = ay * mx - ax * my;
        const float uNum = ax * b.dy[k] - ay * b.dx[k];
        const float size = std::fabs(den);
        const bool positive = den > 0, negative = den < 0;
        const bool vIn = (((vNum > 0) & positive) | ((vNum < 0) & negative)) & (std::fabs(vNum) < size);
        const bool uIn = (((uNum > 0) & positive) | ((uNum < 0) & negative)) & (std::fabs(uNum) < size);
        mask |= static_cast<int>(vIn & uIn) << k;
    }
    return mask;
#endif
}

} // namespace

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
    Index* ix = index_.get();
    if (!ix || !(std::fabs(mx) + std::fabs(my) <= kIndexedMove))
        return CrossedGatesSweep(shipX, shipY, prevX, prevY, gates);
    size_t blockCount = 0;
    const GateBlock* block = ix->BlocksAt(shipX, shipY, blockCount);
    if (!block) // outside both grids, no gate in them, or not a number
        return CrossedGatesSweep(shipX, shipY, prevX, prevY, gates);
    const GateBlock* const end = block + blockCount;
    int n = 0;
    for (; block != end; ++block) {
        int near = NearLanes(*block, shipX, shipY, mx, my);
        while (near) { // rare: a gate crossed, or all but crossed
            const int lane = std::countr_zero(static_cast<unsigned>(near));
            near &= near - 1;
            const uint8_t i = block->gate[lane];
            if (DividedOut(i, shipX, shipY, mx, my))
                gates[static_cast<size_t>(n++)] = i;
        }
    }
    const int fromCell = n;
    for (uint8_t i : ix->always)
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
    Index* ix = index_.get();
    size_t blockCount = 0;
    const GateBlock* block = ix ? ix->BlocksAt(shipX, shipY, blockCount) : nullptr;
    if (!block)
        return count_;
    int n = static_cast<int>(ix->always.size());
    for (const GateBlock* end = block + blockCount; block != end; ++block)
        for (uint8_t i : block->gate)
            n += i != kNoGate;
    return n;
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
    // Every gate that the step crosses, the one under construction too, in increasing order: the highest
    // crossed decides the target. The index leaves out only gates that cannot be crossed.
    const int crossed = gates_.CrossedGates(ShipX, ShipY, PrevX, PrevY, crossed_);
    for (int k = 0; k < crossed; ++k) {
        const int i = crossed_[static_cast<size_t>(k)];
        const PathPoint& g = doc.Paths()[static_cast<size_t>(i)];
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

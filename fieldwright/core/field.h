#pragma once
// The field that the gravity points make, and the render that draws its direction as a grid of
// 10-pixel segments. All arithmetic is Single (float), in the order the editor has always used, so a
// field renders the same on every run and in both renders below.
#include "drawlist.h"
#include "gravpoints.h"

#include <cstdint>
#include <span>
#include <vector>

namespace field {

// Leaves a unit vector in (a, b) and gives the former length; a zero vector stays zero, length 0.
float NormalizeVector(float& a, float& b);

struct FieldVector {
    float x = 0, y = 0;
};

// The sum of the pulls of the points, in index order, at pixel (x, y) of a W x H drawing area.
FieldVector FieldAt(std::span<const GravPoint> points, int W, int H, int x, int y);

// A segment from a pixel: from == to where the field is zero.
struct Segment {
    wright::Pt from, to;
    bool operator==(const Segment&) const = default;
};

// The segment that shows the field f at pixel (x, y): 10 pixels along its direction, end rounded
// half to even.
Segment SegmentAt(int x, int y, FieldVector f);

// The field at a pixel that gets a segment, before it is turned into one.
struct Sample {
    int x = 0, y = 0;
    FieldVector f;
};

inline constexpr int SegmentColumnStep = 10; // segments stand in columns 0, 10, 20, ...
inline constexpr int ArrowSpacing = 11;      // ... on every 11th pixel visited in those columns

// One render of a W x H drawing area, walked column by column from 0 to W (both included) with the
// ArrowCounter carried from column to column. It keeps its own copy of the points, so the table may
// change while a render is under way without the render reading a half-changed set.
class FieldRender {
public:
    FieldRender(std::span<const GravPoint> points, int W, int H);

    int Width() const { return w_; }
    int Height() const { return h_; }
    int NextColumn() const { return next_; }
    bool Done() const { return next_ > w_; }
    int16_t ArrowCounter() const { return arrowCounter_; }

    // Renders the next column and appends its segments. The field is computed only at the pixels that
    // get a segment (about one in 110), as many rows to a register as the vector unit of FieldLanes()
    // holds; what comes out is the same as from ColumnEveryPixel. (Computing columns ahead on a second
    // thread was tried: on a two-core machine whose cores share one divider it gained nothing, as the
    // work is bound by divisions and roots.)
    void Column(std::vector<Segment>& out);
    // The same column computed the long way: the field at every pixel, as the render was first written.
    // Kept as the reference that the fast path must match bit for bit, and for the benchmark. A render
    // uses one of the two throughout.
    void ColumnEveryPixel(std::vector<Segment>& out);
    // The two columns as the fields at their segment pixels, before rounding: the Singles on which the
    // fast path is held to the long one.
    void ColumnSamples(std::vector<Sample>& out);
    void ColumnSamplesEveryPixel(std::vector<Sample>& out);

    // A point as the render uses it: its pixel position W*X, Y*H worked out once, its kind folded to 0..2.
    struct Source {
        float px, py, strength;
        int16_t kind;
    };

private:
    // The first row with a segment in column x (a multiple of 10): the counter stands at j*(H+1) mod 11
    // when column 10*j begins, since only those columns count, so any column can be worked out alone.
    int FirstSegmentRow(int x) const;

    std::vector<GravPoint> points_;
    std::vector<Source> sources_;
    int w_ = 0, h_ = 0;
    int next_ = 0;
    int16_t arrowCounter_ = 0;
    std::vector<float> ys_, fx_, fy_, ex_, ey_;
    std::vector<Sample> samples_;
};

// Whole renders, for tests and the benchmark.
std::vector<Segment> RenderField(std::span<const GravPoint> points, int W, int H);
std::vector<Segment> RenderFieldEveryPixel(std::span<const GravPoint> points, int W, int H);
std::vector<Sample> SampleField(std::span<const GravPoint> points, int W, int H);
std::vector<Sample> SampleFieldEveryPixel(std::span<const GravPoint> points, int W, int H);

// The widths, in Singles, of the ways this processor can compute the field, narrowest first: 1 (scalar),
// then 4 (SSE2), 8 (AVX) and 16 (AVX-512) where it has them. Every width gives the same Singles.
std::vector<int> FieldLaneWidths();
// The width renders use: 8 where the processor has AVX (AVX-512 gains nothing over it at the divider),
// else 4, unless UseFieldLanes chose another (for tests and benchmarks).
int FieldLanes();
// Chooses one of FieldLaneWidths() for the renders that follow (any other is ignored); gives the one before.
int UseFieldLanes(int lanes);

// Segments as drawing: a white line each; a zero-length one marks its pixel with a white dot, so even a
// zero field shows where it was sampled.
void AddSegments(std::span<const Segment> segments, wright::DrawList& list);

} // namespace field

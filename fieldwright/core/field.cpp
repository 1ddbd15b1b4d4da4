#include "field.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>

#include <atomic>

// The vector units are chosen at run time; SSE2 is the floor on x86-64.
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define WRIGHT_FIELD_VECTORS 1
#include <immintrin.h>
#else
#define WRIGHT_FIELD_VECTORS 0
#endif

namespace field {

float NormalizeVector(float& a, float& b) {
    if (a == 0 && b == 0)
        return 0;
    float d = std::sqrt(a * a + b * b);
    a = a / d;
    b = b / d;
    return d;
}

FieldVector FieldAt(std::span<const GravPoint> points, int W, int H, int x, int y) {
    const float w = static_cast<float>(W);
    const float h = static_cast<float>(H);
    const float xf = static_cast<float>(x);
    const float yf = static_cast<float>(y);
    float fx = 0, fy = 0;
    for (const GravPoint& p : points) {
        float dx = w * p.X - xf;
        float dy = p.Y * h - yf;
        float d = NormalizeVector(dx, dy);
        float divisor = p.Kind == KindFlat ? 1.0f : p.Kind == KindDist2 ? d * d : d;
        float pullX = 0, pullY = 0;
        if (divisor > 0) {
            float m = p.Strength / divisor;
            pullX = m * dx;
            pullY = m * dy;
        }
        fx = fx + pullX;
        fy = fy + pullY;
    }
    return {fx, fy};
}

Segment SegmentAt(int x, int y, FieldVector f) {
    NormalizeVector(f.x, f.y);
    // Strengths near the Single's limit can sum to infinity, whose direction is no number: no segment.
    if (!std::isfinite(f.x) || !std::isfinite(f.y))
        return {{x, y}, {x, y}};
    float ex = static_cast<float>(x) + 10.0f * f.x;
    float ey = static_cast<float>(y) + 10.0f * f.y;
    return {{x, y}, {wright::RoundToPixel(ex), wright::RoundToPixel(ey)}};
}

namespace {

// Room for `more` items at the end of a vector that grows column by column: reserving just what is asked
// would move the whole vector every column (a full-HD render's segments over and over), so it at least
// doubles.
template <typename T> void ReserveMore(std::vector<T>& v, size_t more) {
    if (v.size() + more > v.capacity())
        v.reserve(std::max(v.size() + more, 2 * v.capacity()));
}

// The long render computes fields that it never draws; this keeps the compiler from dropping that work,
// so the reference stays the honest baseline that it is measured as.
inline void KeepComputed(FieldVector f) {
#if defined(__GNUC__)
    asm volatile("" : : "g"(f.x), "g"(f.y) : "memory");
#else
    static volatile float sink;
    sink = f.x + f.y;
#endif
}

} // namespace

FieldRender::FieldRender(std::span<const GravPoint> points, int W, int H)
    : points_(points.begin(), points.end()), w_(W), h_(H) {
    const float w = static_cast<float>(W);
    const float h = static_cast<float>(H);
    sources_.reserve(points_.size());
    for (const GravPoint& p : points_) {
        int16_t kind = p.Kind == KindFlat || p.Kind == KindDist2 ? p.Kind : KindFalloff;
        sources_.push_back({w * p.X, p.Y * h, p.Strength, kind});
    }
}

int FieldRender::FirstSegmentRow(int x) const {
    const long long j = x / SegmentColumnStep;
    const int counter = static_cast<int>(j * (h_ + 1) % ArrowSpacing);
    return ArrowSpacing - 1 - counter;
}

void FieldRender::ColumnSamplesEveryPixel(std::vector<Sample>& out) {
    if (Done())
        return;
    const int x = next_;
    for (int y = 0; y <= h_; ++y) {
        FieldVector f = FieldAt(points_, w_, h_, x, y);
        KeepComputed(f);
        if (x % SegmentColumnStep == 0) {
            ++arrowCounter_;
            if (arrowCounter_ > ArrowSpacing - 1) {
                arrowCounter_ = 0;
                out.push_back({x, y, f});
            }
        }
    }
    ++next_;
}

namespace {

#if WRIGHT_FIELD_VECTORS
// The vector units, each an instance of fieldrows.inc compiled for its own instruction set and used only
// where the processor has it. Their operations are the IEEE single ones of the scalar code, lane by lane.
namespace sse2 {
struct L {
    using V = __m128;
    static constexpr int Lanes = 4;
    static V Zero() { return _mm_setzero_ps(); }
    static V Load(const float* p) { return _mm_loadu_ps(p); }
    static void Store(float* p, V v) { _mm_storeu_ps(p, v); }
    static V Set(float f) { return _mm_set1_ps(f); }
    static V Add(V a, V b) { return _mm_add_ps(a, b); }
    static V Sub(V a, V b) { return _mm_sub_ps(a, b); }
    static V Mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V Div(V a, V b) { return _mm_div_ps(a, b); }
    static V Sqrt(V a) { return _mm_sqrt_ps(a); }
    static V Equal(V a, V b) { return _mm_cmpeq_ps(a, b); }
    static V Greater(V a, V b) { return _mm_cmpgt_ps(a, b); }
    static V Select(V mask, V a, V b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
    static V Keep(V mask, V a) { return _mm_and_ps(mask, a); }
    static V Both(V a, V b) { return _mm_and_ps(a, b); }
};
#include "fieldrows.inc"
} // namespace sse2

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx")
#endif
namespace avx {
struct L {
    using V = __m256;
    static constexpr int Lanes = 8;
    static V Zero() { return _mm256_setzero_ps(); }
    static V Load(const float* p) { return _mm256_loadu_ps(p); }
    static void Store(float* p, V v) { _mm256_storeu_ps(p, v); }
    static V Set(float f) { return _mm256_set1_ps(f); }
    static V Add(V a, V b) { return _mm256_add_ps(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_ps(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_ps(a, b); }
    static V Div(V a, V b) { return _mm256_div_ps(a, b); }
    static V Sqrt(V a) { return _mm256_sqrt_ps(a); }
    static V Equal(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    static V Greater(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static V Select(V mask, V a, V b) { return _mm256_blendv_ps(b, a, mask); }
    static V Keep(V mask, V a) { return _mm256_and_ps(mask, a); }
    static V Both(V a, V b) { return _mm256_and_ps(a, b); }
};
#include "fieldrows.inc"
} // namespace avx
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif
namespace avx512 {
struct L {
    using V = __m512;
    static constexpr int Lanes = 16;
    static V Zero() { return _mm512_setzero_ps(); }
    static V Load(const float* p) { return _mm512_loadu_ps(p); }
    static void Store(float* p, V v) { _mm512_storeu_ps(p, v); }
    static V Set(float f) { return _mm512_set1_ps(f); }
    static V Add(V a, V b) { return _mm512_add_ps(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_ps(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_ps(a, b); }
    static V Div(V a, V b) { return _mm512_div_ps(a, b); }
    // The zero-masking form with every lane kept: the plain one trips a false "may be used uninitialized".
    static V Sqrt(V a) { return _mm512_maskz_sqrt_ps(static_cast<__mmask16>(0xFFFF), a); }
    static __mmask16 Equal(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
    static __mmask16 Greater(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
    static V Select(__mmask16 mask, V a, V b) { return _mm512_mask_blend_ps(mask, b, a); }
    static V Keep(__mmask16 mask, V a) { return _mm512_maskz_mov_ps(mask, a); }
    static __mmask16 Both(__mmask16 a, __mmask16 b) { return static_cast<__mmask16>(a & b); }
};
#include "fieldrows.inc"
} // namespace avx512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

int WidestLanes() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        return 16;
    if (__builtin_cpu_supports("avx"))
        return 8;
    return 4;
}

// The width renders use unless told: 8 where the processor has AVX. AVX-512 divides and takes roots at
// no more Singles a cycle than AVX on the processors measured (its divider is no wider), and a column of
// 99 segment rows pads to 112 at 16 lanes against 104 at 8, so it is left to UseFieldLanes.
int DefaultLanes() {
    return std::min(WidestLanes(), 8);
}
#else
int WidestLanes() {
    return 1;
}

int DefaultLanes() {
    return 1;
}
#endif

std::atomic<int> chosenLanes{0}; // 0 until first asked for: then the widest

} // namespace

std::vector<int> FieldLaneWidths() {
    const int widest = WidestLanes();
    std::vector<int> widths{1};
    for (int lanes : {4, 8, 16})
        if (lanes <= widest)
            widths.push_back(lanes);
    return widths;
}

int FieldLanes() {
    int lanes = chosenLanes.load(std::memory_order_relaxed);
    if (lanes == 0) {
        lanes = DefaultLanes();
        chosenLanes.store(lanes, std::memory_order_relaxed);
    }
    return lanes;
}

int UseFieldLanes(int lanes) {
    const int before = FieldLanes();
    const std::vector<int> widths = FieldLaneWidths();
    if (std::find(widths.begin(), widths.end(), lanes) != widths.end())
        chosenLanes.store(lanes, std::memory_order_relaxed);
    return before;
}

void FieldRender::ColumnSamples(std::vector<Sample>& out) {
    if (Done())
        return;
    const int x = next_++;
    if (x % SegmentColumnStep != 0)
        return;
    const int firstRow = FirstSegmentRow(x);
    arrowCounter_ = static_cast<int16_t>((arrowCounter_ + h_ + 1) % ArrowSpacing);
    if (firstRow > h_)
        return;
    const size_t n = static_cast<size_t>((h_ - firstRow) / ArrowSpacing + 1);
    ReserveMore(out, n);
    const int lanes = FieldLanes();
    if (lanes == 1) {
        for (int y = firstRow; y <= h_; y += ArrowSpacing)
            out.push_back({x, y, FieldAt(points_, w_, h_, x, y)});
        return;
    }
#if WRIGHT_FIELD_VECTORS
    // Rows padded to whole registers; the padding repeats the last row and is not used.
    const size_t width = static_cast<size_t>(lanes);
    const size_t padded = (n + width - 1) / width * width;
    ys_.resize(padded);
    for (size_t r = 0; r < padded; ++r)
        ys_[r] = static_cast<float>(firstRow + ArrowSpacing * static_cast<int>(std::min(r, n - 1)));
    fx_.resize(padded);
    fy_.resize(padded);
    const float xf = static_cast<float>(x);
    if (lanes == 16)
        avx512::FieldColumn<avx512::L>(sources_.data(), sources_.size(), xf, ys_.data(), fx_.data(), fy_.data(),
                                       padded);
    else if (lanes == 8)
        avx::FieldColumn<avx::L>(sources_.data(), sources_.size(), xf, ys_.data(), fx_.data(), fy_.data(),
                                 padded);
    else
        sse2::FieldColumn<sse2::L>(sources_.data(), sources_.size(), xf, ys_.data(), fx_.data(), fy_.data(),
                                   padded);
    for (size_t r = 0; r < n; ++r)
        out.push_back({x, firstRow + ArrowSpacing * static_cast<int>(r), {fx_[r], fy_[r]}});
#endif
}

namespace {

void AppendSegments(const std::vector<Sample>& samples, std::vector<Segment>& out) {
    ReserveMore(out, samples.size());
    for (const Sample& s : samples)
        out.push_back(SegmentAt(s.x, s.y, s.f));
}

} // namespace

void FieldRender::Column(std::vector<Segment>& out) {
    samples_.clear();
    ColumnSamples(samples_);
    const int lanes = FieldLanes();
    if (lanes == 1 || samples_.empty()) {
        AppendSegments(samples_, out);
        return;
    }
#if WRIGHT_FIELD_VECTORS
    // The samples' fields are still in fx_, fy_ and their rows in ys_, padded to whole registers: the
    // segments' ends are worked out there as many at a time, and only the rounding is left per segment.
    const size_t padded = fx_.size();
    ex_.resize(padded);
    ey_.resize(padded);
    const float xf = static_cast<float>(samples_.front().x);
    if (lanes == 16)
        avx512::SegmentEnds<avx512::L>(xf, ys_.data(), fx_.data(), fy_.data(), ex_.data(), ey_.data(), padded);
    else if (lanes == 8)
        avx::SegmentEnds<avx::L>(xf, ys_.data(), fx_.data(), fy_.data(), ex_.data(), ey_.data(), padded);
    else
        sse2::SegmentEnds<sse2::L>(xf, ys_.data(), fx_.data(), fy_.data(), ex_.data(), ey_.data(), padded);
    ReserveMore(out, samples_.size());
    for (size_t r = 0; r < samples_.size(); ++r) {
        const Sample& s = samples_[r];
        // A field summed to infinity has no direction: no segment, as SegmentAt gives.
        if (!std::isfinite(ex_[r]) || !std::isfinite(ey_[r]))
            out.push_back({{s.x, s.y}, {s.x, s.y}});
        else
            out.push_back({{s.x, s.y}, {wright::RoundToPixel(ex_[r]), wright::RoundToPixel(ey_[r])}});
    }
#endif
}

void FieldRender::ColumnEveryPixel(std::vector<Segment>& out) {
    samples_.clear();
    ColumnSamplesEveryPixel(samples_);
    AppendSegments(samples_, out);
}

namespace {

// A whole render, column after column, through one of the render's column steps.
template <typename T>
std::vector<T> WholeRender(std::span<const GravPoint> points, int W, int H,
                           void (FieldRender::*column)(std::vector<T>&)) {
    FieldRender render(points, W, H);
    std::vector<T> out;
    while (!render.Done())
        (render.*column)(out);
    return out;
}

} // namespace

std::vector<Segment> RenderField(std::span<const GravPoint> points, int W, int H) {
    return WholeRender(points, W, H, &FieldRender::Column);
}

std::vector<Segment> RenderFieldEveryPixel(std::span<const GravPoint> points, int W, int H) {
    return WholeRender(points, W, H, &FieldRender::ColumnEveryPixel);
}

std::vector<Sample> SampleField(std::span<const GravPoint> points, int W, int H) {
    return WholeRender(points, W, H, &FieldRender::ColumnSamples);
}

std::vector<Sample> SampleFieldEveryPixel(std::span<const GravPoint> points, int W, int H) {
    return WholeRender(points, W, H, &FieldRender::ColumnSamplesEveryPixel);
}

void AddSegments(std::span<const Segment> segments, wright::DrawList& list) {
    // Room for them at once, growing by doubling as a window's drawing takes column after column.
    const size_t size = list.Ops().size(), capacity = list.Ops().capacity();
    if (size + segments.size() > capacity)
        list.Reserve(std::max(size + segments.size(), 2 * capacity));
    for (const Segment& s : segments) {
        if (s.from == s.to)
            list.Point(s.from, 1, wright::colour::White);
        else
            list.Line(s.from, s.to, wright::colour::White);
    }
}

} // namespace field

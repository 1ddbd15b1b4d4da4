#include "field.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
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

#if defined(__SSE2__)
// The field at the rows ys of one column, four rows to a register and `Regs` registers at a time, so
// that the divisions and square roots of neighbouring rows overlap. Each lane does exactly the scalar
// steps of FieldAt, in the same order, with the same IEEE single operations: the results are identical.
template <int Regs>
void FieldRowsSse(const FieldRender::Source* sources, size_t nSources, float xf, const float* ys, float* fx,
                  float* fy) {
    const __m128 zero = _mm_setzero_ps();
    auto select = [](__m128 mask, __m128 a, __m128 b) {
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    };
    __m128 y[Regs], sumX[Regs], sumY[Regs];
    for (int k = 0; k < Regs; ++k) {
        y[k] = _mm_loadu_ps(ys + 4 * k);
        sumX[k] = zero;
        sumY[k] = zero;
    }
    for (size_t j = 0; j < nSources; ++j) {
        const FieldRender::Source& s = sources[j];
        const float dxs = s.px - xf; // the same in every row of the column
        const __m128 dx = _mm_set1_ps(dxs);
        const __m128 dxSq = _mm_set1_ps(dxs * dxs);
        const __m128 dxZero = _mm_cmpeq_ps(dx, zero);
        const __m128 py = _mm_set1_ps(s.py);
        const __m128 strength = _mm_set1_ps(s.strength);
        if (s.kind == KindFlat) {
            // Divisor 1: the pull is the strength itself (x / 1 is exact), with no division to wait for.
            for (int k = 0; k < Regs; ++k) {
                __m128 dy = _mm_sub_ps(py, y[k]);
                __m128 d = _mm_sqrt_ps(_mm_add_ps(dxSq, _mm_mul_ps(dy, dy)));
                __m128 onPoint = _mm_and_ps(dxZero, _mm_cmpeq_ps(dy, zero));
                __m128 ux = select(onPoint, dx, _mm_div_ps(dx, d));
                __m128 uy = select(onPoint, dy, _mm_div_ps(dy, d));
                sumX[k] = _mm_add_ps(sumX[k], _mm_mul_ps(strength, ux));
                sumY[k] = _mm_add_ps(sumY[k], _mm_mul_ps(strength, uy));
            }
            continue;
        }
        const bool squared = s.kind == KindDist2;
        for (int k = 0; k < Regs; ++k) {
            __m128 dy = _mm_sub_ps(py, y[k]);
            __m128 d = _mm_sqrt_ps(_mm_add_ps(dxSq, _mm_mul_ps(dy, dy)));
            __m128 onPoint = _mm_and_ps(dxZero, _mm_cmpeq_ps(dy, zero));
            __m128 ux = select(onPoint, dx, _mm_div_ps(dx, d));
            __m128 uy = select(onPoint, dy, _mm_div_ps(dy, d));
            __m128 divisor = squared ? _mm_mul_ps(d, d) : d;
            __m128 pulls = _mm_cmpgt_ps(divisor, zero);
            __m128 m = _mm_div_ps(strength, divisor);
            sumX[k] = _mm_add_ps(sumX[k], _mm_and_ps(pulls, _mm_mul_ps(m, ux)));
            sumY[k] = _mm_add_ps(sumY[k], _mm_and_ps(pulls, _mm_mul_ps(m, uy)));
        }
    }
    for (int k = 0; k < Regs; ++k) {
        _mm_storeu_ps(fx + 4 * k, sumX[k]);
        _mm_storeu_ps(fy + 4 * k, sumY[k]);
    }
}
#endif

} // namespace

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
    out.reserve(out.size() + n);
#if defined(__SSE2__)
    // Rows padded to whole registers; the padding repeats the last row and is not used.
    const size_t padded = (n + 3) / 4 * 4;
    ys_.resize(padded);
    for (size_t r = 0; r < padded; ++r)
        ys_[r] = static_cast<float>(firstRow + ArrowSpacing * static_cast<int>(std::min(r, n - 1)));
    fx_.resize(padded);
    fy_.resize(padded);
    const float xf = static_cast<float>(x);
    size_t i = 0;
    for (; i + 16 <= padded; i += 16)
        FieldRowsSse<4>(sources_.data(), sources_.size(), xf, &ys_[i], &fx_[i], &fy_[i]);
    for (; i < padded; i += 4)
        FieldRowsSse<1>(sources_.data(), sources_.size(), xf, &ys_[i], &fx_[i], &fy_[i]);
    for (size_t r = 0; r < n; ++r)
        out.push_back({x, firstRow + ArrowSpacing * static_cast<int>(r), {fx_[r], fy_[r]}});
#else
    for (int y = firstRow; y <= h_; y += ArrowSpacing)
        out.push_back({x, y, FieldAt(points_, w_, h_, x, y)});
#endif
}

namespace {

void AppendSegments(const std::vector<Sample>& samples, std::vector<Segment>& out) {
    out.reserve(out.size() + samples.size());
    for (const Sample& s : samples)
        out.push_back(SegmentAt(s.x, s.y, s.f));
}

} // namespace

void FieldRender::Column(std::vector<Segment>& out) {
    samples_.clear();
    ColumnSamples(samples_);
    AppendSegments(samples_, out);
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
    for (const Segment& s : segments) {
        if (s.from == s.to)
            list.Point(s.from, 1, wright::colour::White);
        else
            list.Line(s.from, s.to, wright::colour::White);
    }
}

} // namespace field

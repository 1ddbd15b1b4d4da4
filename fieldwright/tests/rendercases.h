#pragma once
// Point sets on which the fast render is held to the long one, bit for bit on every Single it sums.
// The core tests run them in the test build; the benchmark runs them in its Release build before it
// times anything, since an optimiser may compile the two paths differently.
#include "field.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace field::testing {

struct RenderCase {
    std::string name;
    int w = 0, h = 0;
    std::vector<GravPoint> points;
};

// A fraction f for which size * f is exactly the pixel, as the render multiplies it: a point there sits
// on the pixel itself. NaN when no Single near pixel / size does it.
inline float FractionOnPixel(int pixel, int size) {
    const float target = static_cast<float>(pixel);
    const float s = static_cast<float>(size);
    float up = target / s, down = up;
    for (int i = 0; i < 16; ++i) {
        if (s * up == target)
            return up;
        if (s * down == target)
            return down;
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, -INFINITY);
    }
    return NAN;
}

// The pixels that get a segment in a w x h render, in the order drawn.
inline std::vector<Sample> SegmentPixels(int w, int h) {
    return SampleFieldEveryPixel({}, w, h);
}

// A point exactly on a pixel at or after pixels[from] (round the list): not every pixel can be hit, as
// size * f for neighbouring Singles f may step over it. False when none can.
inline bool PointOnPixel(const std::vector<Sample>& pixels, size_t from, int w, int h, int rowsBelow,
                         GravPoint& p) {
    for (size_t k = 0; k < pixels.size(); ++k) {
        const Sample& on = pixels[(from + k) % pixels.size()];
        const float x = FractionOnPixel(on.x, w);
        const float y = FractionOnPixel(on.y + rowsBelow, h);
        if (!std::isnan(x) && !std::isnan(y)) {
            p.X = x;
            p.Y = y;
            return true;
        }
    }
    return false;
}

// Points of every kind, the unknown ones (-1 and 5) among them, on segment pixels, on segment columns
// between them, and at random places in and around the area.
inline std::vector<GravPoint> MixedPoints(int w, int h, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> fraction(-0.1f, 1.1f);
    std::uniform_real_distribution<float> strength(-50.0f, 50.0f);
    const int16_t kinds[] = {KindFalloff, KindDist2, KindFlat, -1, 5};
    const std::vector<Sample> pixels = SegmentPixels(w, h);
    std::vector<GravPoint> points;
    for (int i = 0; i < count; ++i) {
        GravPoint p{fraction(random), fraction(random), strength(random), kinds[i % 5]};
        // On a segment pixel, or on the pixel below one.
        if (i % 3 == 0 && !pixels.empty())
            PointOnPixel(pixels, static_cast<size_t>(i) * 7919u, w, h, i % 2, p);
        points.push_back(p);
    }
    return points;
}

inline std::vector<RenderCase> RenderCases() {
    std::vector<RenderCase> cases;
    unsigned seed = 1;
    auto mixed = [&](int w, int h, int count) {
        cases.push_back(
            {std::to_string(w) + "x" + std::to_string(h) + ", " + std::to_string(count) + " mixed points", w,
             h, MixedPoints(w, h, count, seed++)});
    };
    // H + 1 a multiple of 11: the counter comes round to the same row in every column.
    for (int h : {10, 21, 43, 439})
        mixed(97, h, 40);
    // Drawing areas from 1 to 12 pixels high, where a column has one segment or none.
    for (int h = 1; h <= 12; ++h)
        mixed(61, h, 9);
    mixed(640, 431, 24);
    // Columns of 98 and 99 segments: four registers at a time and tails of two and one at every width.
    mixed(31, 1080, 30);
    mixed(320, 240, 256);
    mixed(1, 1, 5);
    mixed(10, 0, 3);

    // Flat points on one segment pixel whose strengths cancel: summed in index order the field around
    // is the pull of the last alone, which any other order of summing loses.
    GravPoint spot{0, 0, 0, KindFlat};
    PointOnPixel(SegmentPixels(120, 90), 20, 120, 90, 0, spot);
    std::vector<GravPoint> cancelling(3, spot);
    cancelling[0].Strength = 1e8f;
    cancelling[1].Strength = -1e8f;
    cancelling[2].Strength = 1;
    cases.push_back({"flat strengths 1e8, -1e8 and 1 on one spot", 120, 90, cancelling});
    for (GravPoint& p : cancelling)
        p.Kind = KindFalloff;
    cases.push_back({"falloff strengths 1e8, -1e8 and 1 on one spot", 120, 90, cancelling});

    // Strengths near the Single's limit that add up to infinity.
    GravPoint huge = spot;
    huge.Strength = 3e38f;
    cases.push_back({"overflowing strengths", 120, 90, std::vector<GravPoint>(4, huge)});
    return cases;
}

inline std::string SingleText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

inline bool SameSingle(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

// Empty when the fast render gives the long render's samples, the same pixels with the same Singles;
// otherwise the first difference.
inline std::string FirstRenderDifference(const RenderCase& c) {
    const std::vector<Sample> fast = SampleField(c.points, c.w, c.h);
    const std::vector<Sample> slow = SampleFieldEveryPixel(c.points, c.w, c.h);
    if (fast.size() != slow.size())
        return c.name + ": " + std::to_string(fast.size()) + " segments, not " + std::to_string(slow.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        const Sample& f = fast[i];
        const Sample& s = slow[i];
        if (f.x != s.x || f.y != s.y || !SameSingle(f.f.x, s.f.x) || !SameSingle(f.f.y, s.f.y))
            return c.name + ": at " + std::to_string(s.x) + "," + std::to_string(s.y) + " the field is (" +
                   SingleText(s.f.x) + ", " + SingleText(s.f.y) + "), the fast render gives (" +
                   SingleText(f.f.x) + ", " + SingleText(f.f.y) + ") at " + std::to_string(f.x) + "," +
                   std::to_string(f.y);
    }
    return {};
}

} // namespace field::testing

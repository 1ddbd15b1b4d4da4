#pragma once
// The gravity editor's largest set, shared by its benchmarks: 256 points of every kind, spread over the
// drawing area with strengths from -10 to 10.
#include "gravpoints.h"

#include <random>
#include <vector>

namespace field::bench {

inline std::vector<GravPoint> FullSet() {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<GravPoint> points;
    for (int i = 0; i < MaxGravPoints; ++i)
        points.push_back({u(random), u(random), u(random) * 20 - 10, static_cast<int16_t>(i % 3)});
    return points;
}

} // namespace field::bench

#pragma once
// Tracks for the track editor's benchmarks: gates for the AI path test, and the full tables.
#include "track.h"

#include <memory>
#include <random>

namespace course::bench {

// Gates spread over the canvas, as many as asked, with centres near the origin so the ship keeps
// crossing them rather than flying off.
inline std::unique_ptr<TrackDocument> Track(int paths) {
    auto doc = std::make_unique<TrackDocument>();
    std::mt19937 random(9);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    doc->SetCheckpointCount(1);
    doc->Checkpoints()[0] = {300, 200, 300, 280};
    doc->SetPathCount(static_cast<int16_t>(paths));
    for (int i = 0; i <= paths; ++i) {
        const float x = 40 + 560 * u(random), y = 40 + 400 * u(random);
        doc->Paths()[static_cast<size_t>(i)] = {x, y - 30, x, y + 30, 0, 0, 0, 0};
    }
    return doc;
}

// The full tables: 100 checkpoints, 100 fences of 101 points, 99 path points.
inline std::unique_ptr<TrackDocument> FullTrack() {
    auto doc = Track(MaxCompletePaths);
    std::mt19937 random(4);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    doc->SetCheckpointCount(MaxCheckpoints);
    for (auto& c : doc->Checkpoints())
        c = {640 * u(random), 480 * u(random), 640 * u(random), 480 * u(random)};
    doc->SetLastFence(MaxFences - 1);
    for (auto& f : doc->Fences()) {
        f.SetLastPoint(FencePointSlots - 1);
        for (auto& p : f.Points)
            p = {640 * u(random), 480 * u(random)};
    }
    for (auto& p : doc->Paths())
        p.CentreX = 640 * u(random), p.CentreY = 480 * u(random);
    return doc;
}

} // namespace course::bench

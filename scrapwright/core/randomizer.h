#pragma once
// The shape randomizer: a rock-like outline whose vertices walk once around the centre at random angle
// steps, each at a random distance from it.
#include "junkpiece.h"
#include "refusal.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace scrap {

// The full turn as the generator has always taken it, not 2 pi to full precision.
inline constexpr float FullTurn = 6.28318f;

// The largest vertex count asked for: the walk makes at most 2b - 1 vertices (every step is at least half
// an average step), and those with the closing copy must fit the 101 slots.
inline constexpr float MaxAskedVertices = 50;

struct RandomizerSettings {
    float a = 100;  // average distance from the centre, pixels
    float b = 16;   // asked-for number of vertices
    float c = 0.2f; // largest deviation from a, as a fraction of a
};

// The three "Randomizer" boxes read and checked into settings; refused with a message naming the box
// (settings untouched) when one cannot run.
wright::Refusal ReadRandomizerSettings(const std::string& radiusText, const std::string& countText,
                                       const std::string& deviationText, RandomizerSettings& settings);

// Random numbers in [0, 1).
using RandomSource = std::function<float()>;

// A source seeded from the clock, as every press of "Generate" takes one anew.
RandomSource ClockSeededSource();

// The outline's vertices in order, without the closing copy. Never more than MaxLastIndex vertices, so
// the closing copy always has a slot: a source that would walk further (only a broken one can, with
// settings that passed the checks) ends the walk there.
std::vector<Vertex> GenerateOutline(const RandomizerSettings& s, const RandomSource& next);

// Writes the outline into the piece's slots from 0 and sets LastIndex to its last vertex; the slots above
// keep what they held, the offset and the other fields are not touched.
void StoreOutline(JunkPiece& piece, const std::vector<Vertex>& outline);

} // namespace scrap

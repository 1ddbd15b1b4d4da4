#include "randomizer.h"

#include "drawtools.h"
#include "numbers.h"

#include <chrono>
#include <cmath>
#include <memory>

namespace scrap {

wright::Refusal ReadRandomizerSettings(const std::string& radiusText, const std::string& countText,
                                       const std::string& deviationText, RandomizerSettings& settings) {
    // Only what cannot run is refused: any radius and any deviation that are numbers make an outline
    // (a deviation above 1 gives spiky ones), while the count sets the step and so the slots used.
    RandomizerSettings s;
    auto a = wright::ParseSingle(radiusText);
    if (!a)
        return wright::Refusal::Because("The average radius (first \"Randomizer\" box) must be a number.");
    auto b = wright::ParseSingle(countText);
    if (!b || *b < 1 || *b > MaxAskedVertices)
        return wright::Refusal::Because(
            "The number of vertices (second \"Randomizer\" box) must be a number from 1 to 50.");
    auto c = wright::ParseSingle(deviationText);
    if (!c)
        return wright::Refusal::Because("The max deviation (third \"Randomizer\" box) must be a number.");
    s.a = *a;
    s.b = *b;
    s.c = *c;
    settings = s;
    return wright::Refusal::None();
}

RandomSource ClockSeededSource() {
    auto seed = static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    auto engine = std::make_shared<std::mt19937>(seed);
    // 24 random bits scaled exactly into [0, 1): generate_canonical may round up to 1.
    return [engine] { return static_cast<float>((*engine)() >> 8) * (1.0f / 16777216.0f); };
}

std::vector<Vertex> GenerateOutline(const RandomizerSettings& s, const RandomSource& next) {
    const float step = FullTurn / s.b;
    const float limit = FullTurn - step;
    std::vector<Vertex> outline;
    float angle = 0;
    do {
        float r1 = next();
        float distance = s.a * (2.0f * r1 * s.c + (1.0f - s.c));
        float r2 = next();
        angle = angle + (r2 + 0.5f) * step;
        float x = -std::sin(angle) * distance;
        float y = std::cos(angle) * distance;
        outline.push_back({wright::RoundToPixel(x), wright::RoundToPixel(y)});
    } while (angle <= limit && static_cast<int>(outline.size()) < MaxLastIndex);
    return outline;
}

void StoreOutline(JunkPiece& piece, const std::vector<Vertex>& outline) {
    int i = 0;
    for (const Vertex& v : outline) {
        if (i > MaxLastIndex)
            break;
        piece.Verts[i++] = v;
    }
    piece.LastIndex = static_cast<int16_t>(i - 1);
}

} // namespace scrap

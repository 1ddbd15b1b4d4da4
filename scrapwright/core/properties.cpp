/*
 * Converts between the property boxes' text and piece values, steps and labels the offset, and
 * applies one hit-point or score answer to the whole tree. Numbers are parsed and formatted
 * through the wright number helpers. The bulk setters parse the answer once, answer quietly when
 * it is not a number, and stop at the smaller of the node count and the piece count.
 */
#include "properties.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace scrap {

std::optional<float> PropertyValue(const std::string& text) {
    return wright::ParseSingle(text);
}

// ParseNumber reads the text, then ToLong rounds it to a whole score; if either step fails,
// nothing is returned.
std::optional<int32_t> ScoreValue(const std::string& text) {
    auto v = wright::ParseNumber(text);
    if (!v)
        return std::nullopt;
    return wright::ToLong(*v);
}

std::string OffsetLabel(float x, float y) {
    return wright::NumberText(x) + "," + wright::NumberText(y);
}

std::string OffsetLabelHashes(float x, float y) {
    return wright::FormatHashes(x) + "," + wright::FormatHashes(y);
}

void StepOffset(JunkPiece& piece, OffsetStep step) {
    switch (step) {
    case OffsetStep::MinusY:
        piece.OffsetY = piece.OffsetY - 1.0f;
        break;
    case OffsetStep::MinusX:
        piece.OffsetX = piece.OffsetX - 1.0f;
        break;
    case OffsetStep::PlusY:
        piece.OffsetY = piece.OffsetY + 1.0f;
        break;
    case OffsetStep::PlusX:
        piece.OffsetX = piece.OffsetX + 1.0f;
        break;
    }
}

// Only "-y" shows the "###.##" form, so 0, -1 reads ".,-1." after "-y" and "0,-1" after the other
// three buttons.
std::string OffsetLabelAfter(const JunkPiece& piece, OffsetStep step) {
    return step == OffsetStep::MinusY ? OffsetLabelHashes(piece.OffsetX, piece.OffsetY)
                                      : OffsetLabel(piece.OffsetX, piece.OffsetY);
}

wright::Refusal SetAllHitPoints(JunkDocument& doc, const std::string& answer) {
    auto v = wright::ParseSingle(answer);
    if (!v)
        return wright::Refusal::Quietly();
    for (int n = 1; n <= doc.NodeCount() && n <= doc.PieceCount(); ++n)
        doc.Piece(n).HitPoints = *v;
    return wright::Refusal::None();
}

wright::Refusal SetAllScores(JunkDocument& doc, const std::string& answer, bool doubling) {
    auto v = wright::ParseNumber(answer);
    if (!v)
        return wright::Refusal::Quietly();
    // Scores are computed into a separate vector and written only when all fit, so a refusal
    // leaves every score unchanged. With doubling, an answer of 10 gives a piece at Level 3 the
    // score 2^3 × 10 = 80.
    const int last = std::min<int>(doc.NodeCount(), doc.PieceCount());
    std::vector<int32_t> scores(last + 1);
    for (int n = 1; n <= last; ++n) {
        double factor = doubling ? std::pow(2.0, static_cast<double>(doc.Piece(n).Level)) : 1.0;
        auto score = wright::ToLong(factor * *v);
        if (!score)
            return wright::Refusal::Because(
                "That score is too large: a score must lie between -2147483648 and 2147483647.");
        scores[n] = *score;
    }
    for (int n = 1; n <= last; ++n)
        doc.Piece(n).Score = scores[n];
    return wright::Refusal::None();
}

} // namespace scrap

#pragma once
// The values of the pieces besides their outlines: what the property boxes store, how the offset reads,
// and hit points and scores set for a whole tree at once.
#include "junkdocument.h"
#include "refusal.h"

#include <optional>
#include <string>

namespace scrap {

// A property box's text as a Single; nothing when it does not read as a number.
std::optional<float> PropertyValue(const std::string& text);
// The score box's text as a whole score, half to even; nothing when it is not a number or too large.
std::optional<int32_t> ScoreValue(const std::string& text);

// The offset read-out: x, ",", y, each as the files print a number without blanks ("0,0").
std::string OffsetLabel(float x, float y);
// The same in the "###.##" form that "-y" has always shown (".,-1." for 0, -1).
std::string OffsetLabelHashes(float x, float y);

// The offset buttons, a pixel at a time.
enum class OffsetStep { MinusY, MinusX, PlusY, PlusX };
void StepOffset(JunkPiece& piece, OffsetStep step);
// Label3's text after that button.
std::string OffsetLabelAfter(const JunkPiece& piece, OffsetStep step);

inline const char* HitPointsPrompt = "Enter the number of hit points for all Junk pieces to have";
inline const char* SameScoreQuestion = "Set same score for all junk in this tree?";
inline const char* SameScorePrompt = "Enter the Score for all Junk pieces";
inline const char* DoublingScorePrompt =
    "Enter the Score for the Root\r(Junk scores will be doubled each level in the tree)";
inline const char* BulkPreset = "10";

// Sets the hit points of every piece that has a node; refused quietly (nothing changed, nothing to say)
// when the answer is not a number, as a cancelled box answers "".
wright::Refusal SetAllHitPoints(JunkDocument& doc, const std::string& answer);

// Sets the score of every piece that has a node to the answer, or with doubling to 2 to the power of the
// piece's level times the answer; each rounded half to even. Nothing changes unless every score fits:
// refused with a message when one does not, quietly when the answer is not a number (a cancelled box).
wright::Refusal SetAllScores(JunkDocument& doc, const std::string& answer, bool doubling);

} // namespace scrap

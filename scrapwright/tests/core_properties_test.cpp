/*
 * Checks the property edits of the core: reading score and number text, the offset buttons and
 * their labels, and setting the score or hit points of every piece of a tree at once. Score text
 * rounds half to even, and a refused set-all leaves every piece as it was.
 */
#include "properties.h"

#include <gtest/gtest.h>

using namespace scrap;

TEST(ScoreValue, RoundsHalfToEvenAndRefusesWhatIsNoScore) {
    struct Case {
        const char* text;
        std::optional<int32_t> out;
    } cases[] = {{"2.5", 2},
                 {"3.5", 4},
                 {"-2.5", -2},
                 {"7", 7},
                 {" 1e3 ", 1000},
                 {"", std::nullopt},
                 {"abc", std::nullopt},
                 {"-", std::nullopt},
                 {"1e20", std::nullopt}};
    // 1e20 reads as a number but lies beyond int32_t, so it gives nothing, just as text that is no
    // number does.
    for (auto c : cases)
        EXPECT_EQ(ScoreValue(c.text), c.out) << c.text;
}

TEST(PropertyValue, ANumberOrNothing) {
    EXPECT_EQ(PropertyValue("1.5"), 1.5f);
    EXPECT_EQ(PropertyValue("-.25"), -0.25f);
    EXPECT_FALSE(PropertyValue(""));
    EXPECT_FALSE(PropertyValue("1.5.2"));
}

// Stepping Y down from 0 reaches -1, and the MinusY label then shows the hash form, not the plain
// number text.
TEST(OffsetButtons, MinusYShowsTheHashFormTheOthersTheNumberText) {
    JunkPiece p;
    StepOffset(p, OffsetStep::MinusY);
    EXPECT_EQ(p.OffsetY, -1);
    EXPECT_EQ(OffsetLabelAfter(p, OffsetStep::MinusY), ".,-1.");
    StepOffset(p, OffsetStep::PlusY);
    EXPECT_EQ(OffsetLabelAfter(p, OffsetStep::PlusY), "0,0");

    // -0.5 stepped down once gives -1.5, so each step moves the offset by one; two PlusX steps
    // then reach 0.5.
    p.OffsetX = -0.5f;
    p.OffsetY = 2;
    StepOffset(p, OffsetStep::MinusX);
    EXPECT_EQ(OffsetLabelAfter(p, OffsetStep::MinusX), "-1.5,2");
    StepOffset(p, OffsetStep::PlusX);
    StepOffset(p, OffsetStep::PlusX);
    EXPECT_EQ(OffsetLabelAfter(p, OffsetStep::PlusX), "0.5,2");
    // The hash form drops the leading zero of 0.5 and ends the whole 3 with a dot.
    EXPECT_EQ(OffsetLabelHashes(0.5f, 3), ".5,3.");
}

namespace {

// My Junk with two children and a grandchild under the second child.
JunkDocument FourPieceTree() {
    JunkDocument doc;
    EXPECT_FALSE(doc.AddChunk(1, "Rock").refusal.Refused());
    // AddChunk gives the node of the new piece, so the grandchild hangs under the second child;
    // the pieces number root 1, children 2 and 3, grandchild 4.
    const int second = doc.AddChunk(1, "Rock").node;
    EXPECT_FALSE(doc.AddChunk(second, "Rock").refusal.Refused());
    return doc;
}

std::vector<int32_t> Scores(const JunkDocument& doc) {
    std::vector<int32_t> s;
    for (int n = 1; n <= doc.PieceCount(); ++n)
        s.push_back(doc.Piece(n).Score);
    return s;
}

} // namespace

TEST(SetAllScores, SameOrDoublingPerLevel) {
    JunkDocument doc = FourPieceTree();
    EXPECT_FALSE(SetAllScores(doc, "10", true).Refused());
    // Doubling per level: the root keeps 10, both children take 20, and the grandchild takes 40.
    EXPECT_EQ(Scores(doc), (std::vector<int32_t>{10, 20, 20, 40}));

    EXPECT_FALSE(SetAllScores(doc, "2.5", false).Refused());
    EXPECT_EQ(Scores(doc), (std::vector<int32_t>{2, 2, 2, 2}));

    // 1.25 doubled twice is exactly 5; once it is 2.5, which rounds to 2.
    EXPECT_FALSE(SetAllScores(doc, "1.25", true).Refused());
    EXPECT_EQ(Scores(doc), (std::vector<int32_t>{1, 2, 2, 5}));
}

TEST(SetAllScores, ARefusedAnswerChangesNothing) {
    JunkDocument doc = FourPieceTree();
    ASSERT_FALSE(SetAllScores(doc, "10", false).Refused());
    // Not a number (a cancelled box answers ""): refused with nothing to say.
    for (const char* answer : {"", "lots"}) {
        const wright::Refusal refusal = SetAllScores(doc, answer, true);
        EXPECT_TRUE(refusal.Refused()) << answer;
        EXPECT_EQ(refusal.Message(), "") << answer;
    }
    // Fits the root, not the grandchild: no piece takes it.
    const wright::Refusal tooLarge = SetAllScores(doc, "1000000000", true);
    EXPECT_TRUE(tooLarge.Refused());
    EXPECT_EQ(tooLarge.Message(),
              "That score is too large: a score must lie between -2147483648 and 2147483647.");
    // The earlier 10 stays on every piece, the root included, though its own value would fit.
    EXPECT_EQ(Scores(doc), (std::vector<int32_t>{10, 10, 10, 10}));
}

TEST(SetAllHitPoints, EveryPieceOrNone) {
    JunkDocument doc = FourPieceTree();
    EXPECT_FALSE(SetAllHitPoints(doc, "7.5").Refused());
    for (int n = 1; n <= doc.PieceCount(); ++n)
        EXPECT_EQ(doc.Piece(n).HitPoints, 7.5f);
    for (const char* answer : {"abc", "" /* a cancelled box */}) {
        const wright::Refusal refusal = SetAllHitPoints(doc, answer);
        EXPECT_TRUE(refusal.Refused()) << answer;
        EXPECT_EQ(refusal.Message(), "") << answer; // the window says nothing
    }
    // The grandchild still holds 7.5 after both refused answers.
    EXPECT_EQ(doc.Piece(4).HitPoints, 7.5f);
}

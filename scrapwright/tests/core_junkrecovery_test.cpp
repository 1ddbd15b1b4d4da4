#include "fileerror.h"
#include "junkrecovery.h"
#include "junktree.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace scrap;

namespace {

// A tree in the middle of its editing: a root built in the editor (hung from piece 0), two children,
// a grandchild, an outline being drawn (not yet closed), an offset finer than a file prints, slots left
// above an outline made shorter, and child counts that only the next save will count.
JunkDocument TreeBeingEdited(const std::string& name) {
    JunkDocument d;
    EXPECT_FALSE(d.AddChunk(1, name).refusal.Refused());
    EXPECT_FALSE(d.AddChunk(1, name).refusal.Refused());
    EXPECT_FALSE(d.AddChunk(3, name).refusal.Refused());
    JunkPiece& root = d.Piece(1);
    for (int v = 0; v < 5; ++v)
        root.Verts[v] = {10 * v, -3 * v - 1}; // open: slot 4 is no copy of slot 0
    root.LastIndex = 4;
    root.Verts[9] = {77, 78}; // left over from a longer outline
    root.OffsetX = 10.0f / 3.0f;
    root.OffsetY = -0.1f;
    root.HitPoints = 1.23456789f;
    d.Piece(2).Verts[0] = {5, 6}; // one vertex, LastIndex 0
    d.Piece(3).LastIndex = -1;
    d.Piece(3).Verts[0] = {-4, 4}; // what "End Drawing" would close on
    d.Piece(4).Score = 40;
    EXPECT_TRUE(d.SetCurrentPiece(4));
    return d;
}

JunkWindowFacts SomeWindow() {
    return {"Na\\me\rbox",
            "Rock",
            "_Rock.Junk",
            "/home/designer/junk",
            "Qurzo Junk Editor - Rock",
            {"_Rock.Junk", "Rock_01_01.Junk"}};
}

void ExpectSameTree(const JunkDocument& back, const JunkDocument& kept) {
    EXPECT_TRUE(back.Snapshot({}) == kept.Snapshot({}));
    EXPECT_EQ(back.Nodes(), kept.Nodes());
    EXPECT_EQ(back.CurrentPiece(), kept.CurrentPiece());
    ASSERT_EQ(back.Pieces().size(), kept.Pieces().size());
    for (size_t i = 0; i < kept.Pieces().size(); ++i)
        EXPECT_TRUE(SamePiece(back.Piece(i), kept.Piece(i))) << "piece " << i;
}

} // namespace

// Every tree comes back whole, node texts, current piece and window facts included, also when it is
// written to disk and read from there; a tree a save would refuse is kept under stand-in names.
TEST(JunkRecovery, EveryTreeComesBackWhole) {
    struct Case {
        const char* what;
        std::function<JunkDocument()> tree;
        bool savedNames; // kept under the names a save gives, byte for byte as a save writes them
    };
    const Case cases[] = {
        {"a tree being edited", [] { return TreeBeingEdited("Rock"); }, true},
        {"a fresh tree", [] { return JunkDocument(); }, true},
        {"a name with a separator", [] { return TreeBeingEdited("a/b"); }, false},
        {"a name with a control character", [] { return TreeBeingEdited("x\ty"); }, false},
        {"a node left empty without its \"_\"",
         [] {
             JunkDocument d = TreeBeingEdited("Rock");
             d.SetNodeText(3, "___");
             return d;
         },
         false},
        {"two nodes of one name",
         [] {
             JunkDocument d = TreeBeingEdited("Rock");
             d.SetNodeText(3, d.Node(2).Text);
             return d;
         },
         false},
        {"names too long for a file", [] { return TreeBeingEdited(std::string(250, 'r')); }, false},
        {"a next-file text the format cannot carry",
         [] {
             JunkDocument d = TreeBeingEdited("Rock");
             d.SetNodeText(2, "\"quoted, with comma");
             return d;
         },
         false},
        {"a loaded root that hangs from itself",
         [] {
             JunkDocument d = TreeBeingEdited("Rock");
             d.Piece(1).Parent = 1;
             return d;
         },
         true},
    };
    wright::testing::TempFolder folder("scrap-recovery");
    int entry = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JunkDocument tree = c.tree();
        const wright::RecoveryDocument kept = KeepJunkTree(tree, SomeWindow());
        ASSERT_EQ(kept.files.size(), static_cast<size_t>(tree.NodeCount()));
        if (c.savedNames)
            EXPECT_EQ(kept.files, PlannedFileContents(tree, PlanTreeSave(tree)));
        else
            EXPECT_EQ(kept.files.front().first, "_Recovered.Junk");

        const std::string where = folder.File("entry" + std::to_string(entry++));
        wright::WriteRecoveryEntry(where, kept);
        const RecoveredJunkTree back = TakeUpJunkTree(wright::ReadRecoveryEntry(where), "recovered");
        ExpectSameTree(back.Doc, tree);
        EXPECT_EQ(back.Window, SomeWindow());
    }
}

// The longest chain a load reads (301 pieces of 101 slots) is kept and read back whole, without the
// over-300 message that such a load gives.
TEST(JunkRecovery, LargestTreeComesBackWhole) {
    JunkDocument d;
    for (int i = 2; i <= JunkDocument::MaxPieces; ++i)
        EXPECT_FALSE(d.AddChunk(i / 2, "Rock").refusal.Refused());
    JunkPiece extra;
    extra.Parent = 150;
    ASSERT_TRUE(d.AddReadPiece("", extra));
    d.RenameTree("Rock");
    for (int p = 1; p <= d.PieceCount(); ++p) {
        for (int v = 0; v <= 100; ++v)
            d.Piece(p).Verts[v] = {v - p, p + v};
        d.Piece(p).LastIndex = 100;
    }
    ExpectSameTree(TakeUpJunkTree(KeepJunkTree(d, {}), "recovered").Doc, d);
}

// A damaged entry is refused with a message that names the recovered file and its line, or the fact.
TEST(JunkRecovery, DamagedEntryNamesWhatCannotBeRead) {
    const wright::RecoveryDocument kept = KeepJunkTree(TreeBeingEdited("Rock"), SomeWindow());
    struct Case {
        const char* what;
        std::function<void(wright::RecoveryDocument&)> damage;
        const char* said;
    };
    const Case cases[] = {
        {"a number that is none", [](auto& k) { k.files[1].second.erase(0, 2).insert(0, 1, 'x'); },
         "\"recovered/Rock_01_01.Junk\": line 1"},
        {"a file cut short", [](auto& k) { k.files[2].second.resize(10); }, "\"recovered/Rock_01_02.Junk\""},
        {"a file missing", [](auto& k) { k.files.erase(k.files.begin() + 2); },
         "\"recovered/Rock_01_02.Junk\": the recovered work holds no such file"},
        {"a node's name missing",
         [](auto& k) { std::erase_if(k.facts, [](auto& f) { return f.first == "node3"; }); },
         "lacks the name of node 3"},
        {"a piece's rest damaged",
         [](auto& k) {
             for (auto& f : k.facts)
                 if (f.first == "piece1")
                     f.second += " v200=1,2";
         },
         "\"piece1\""},
        {"a piece's number damaged",
         [](auto& k) {
             for (auto& f : k.facts)
                 if (f.first == "piece1")
                     f.second = "OffsetX=3.3x";
         },
         "\"piece1\""},
        {"no file at all", [](auto& k) { k.files.clear(); }, "holds no Junk file"},
        // Facts that read but give a piece no load would take: refused as strictly as a load refuses.
        {"a last vertex slot past the table",
         [](auto& k) { k.facts.emplace_back("piece2", "LastIndex=500"); },
         "\"piece2\" gives piece 2 a last vertex slot of 500"},
        {"a parent not read before", [](auto& k) { k.facts.emplace_back("piece2", "Parent=9"); },
         "\"piece2\" gives piece 2 the parent 9"},
        {"a parent that is the piece itself", [](auto& k) { k.facts.emplace_back("piece4", "Parent=4"); },
         "\"piece4\" gives piece 4 the parent 4"},
        {"hit points that are no number", [](auto& k) { k.facts.emplace_back("piece2", "HitPoints=nan"); },
         "\"piece2\" gives piece 2 a HitPoints that is no number"},
        {"an offset beyond every number", [](auto& k) { k.facts.emplace_back("piece3", "OffsetX=inf"); },
         "\"piece3\" gives piece 3 a OffsetX that is no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wright::RecoveryDocument damaged = kept;
        c.damage(damaged);
        try {
            TakeUpJunkTree(damaged, "recovered");
            ADD_FAILURE() << "taken up";
        } catch (const wright::FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
    }
}

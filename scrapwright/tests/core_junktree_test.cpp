/*
 * Tests saving a junk tree as a chain of files and loading such a chain back. PlanTreeSave turns
 * the nodes into file base names, next-file lines and child counts, and refuses names a file name
 * or next-file line cannot carry. ReadJunkChain follows next-file lines from a root file whose
 * name begins with "_". It hangs each piece from its parent and stops at "-none-". It reports
 * self-references, loops past 300 pieces and unreadable files, and says whether the tree was
 * taken. Folder gives each test its own temporary folder and writes files into it.
 */
#include "fileerror.h"
#include "junktree.h"
#include "paths.h"
#include "piecetext.h"
#include "safefile.h"
#include "samples.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace scrap;
using scrap::testing::PieceText;
namespace fs = std::filesystem;

namespace {

// A folder for one test, with a way to lay files into it.
class Folder : public wright::testing::TempFolder {
public:
    Folder() : TempFolder("scrap-tree") {}
    void Write(const std::string& name, const std::string& content) const {
        wright::WriteFileSafely(File(name), content);
    }
};

} // namespace

TEST(JunkTreeNames, RootNameDropsFirstCharacterAndExtension) {
    // The first character is dropped whatever it is, so "Rock.Junk" loses its R.
    EXPECT_EQ(RootNameFromOpened("_Rock.Junk"), "Rock");
    EXPECT_EQ(RootNameFromOpened("Rock.Junk"), "ock");
    EXPECT_EQ(RootNameFromOpened("_.Junk"), "");
}

TEST(JunkTreeSave, PlansNamesNextLinesAndChildren) {
    JunkDocument d;
    EXPECT_FALSE(d.AddChunk(1, "Rock").refusal.Refused());
    EXPECT_FALSE(d.AddChunk(1, "Rock").refusal.Refused());
    // Three nodes give three planned files in node order, each next-file line naming the following
    // file and the last naming -none-.
    SavePlan plan = PlanTreeSave(d);
    ASSERT_EQ(plan.files.size(), 3u);
    EXPECT_EQ(plan.files[0].baseName, "_Rock");
    EXPECT_EQ(plan.files[0].nextFile, "Rock_01_01.Junk");
    // Both chunks hang from the root, so the root's file counts 2 children and each chunk's file
    // counts 0.
    EXPECT_EQ(plan.files[0].children, 2);
    EXPECT_EQ(plan.files[1].baseName, "Rock_01_01");
    EXPECT_EQ(plan.files[1].nextFile, "Rock_01_02.Junk");
    EXPECT_EQ(plan.files[1].children, 0);
    EXPECT_EQ(plan.files[2].nextFile, "-none-");

    d.RenameTree("_Rock");
    // A root text that already starts with "_" keeps a single one, and the children's names lose
    // the prefix.
    EXPECT_EQ(PlanTreeSave(d).files[0].baseName, "_Rock"); // no second "_"
    EXPECT_EQ(PlanTreeSave(d).files[1].baseName, "Rock_01_01");
    d.RenameTree("");
    plan = PlanTreeSave(d);
    // With an empty root name the root file is just "_", and the child text "_01_01" loses its
    // leading "_".
    EXPECT_EQ(plan.files[0].baseName, "_");
    EXPECT_EQ(plan.files[1].baseName, "01_01"); // leading "_" dropped
    d.SetNodeText(3, "___");
    plan = PlanTreeSave(d);
    // Node 3's text leaves no usable name, so planning sets emptyNameStop and plans only the two
    // files before it.
    EXPECT_TRUE(plan.emptyNameStop);
    EXPECT_EQ(plan.files.size(), 2u); // the files before it are still written
}

TEST(JunkTreeSave, EveryNextFileLineNamesTheFileWrittenAfterIt) {
    // Root names with and without a leading "_", and none at all: the root's file gains a "_", the
    // others lose theirs, and each next-file line must follow the name actually written.
    for (const char* name : {"Rock", "_Rock", ""}) {
        JunkDocument d;
        EXPECT_FALSE(d.AddChunk(1, name).refusal.Refused());
        EXPECT_FALSE(d.AddChunk(2, name).refusal.Refused());
        EXPECT_FALSE(d.AddChunk(1, name).refusal.Refused());
        SavePlan plan = PlanTreeSave(d);
        ASSERT_EQ(plan.files.size(), 4u) << name;
        // Each file's next-file line must equal the following file's base name plus .Junk,
        // whatever prefix the root name carries.
        for (size_t i = 0; i + 1 < plan.files.size(); ++i)
            EXPECT_EQ(plan.files[i].nextFile, plan.files[i + 1].baseName + ".Junk") << name << " " << i;
        EXPECT_EQ(plan.files.back().nextFile, "-none-");
    }
}

TEST(JunkTreeNames, RefusedOnlyForWhatAFileNameCannotHold) {
    struct Case {
        const char* text;
        bool usable;
    } cases[] = {
        {"Rock..v2", true}, {"up..", true},  {".hidden", true}, {"Big Rock 2", true}, {"", true},
        {"a/b", false},     {"a\\b", false}, {"x\"y", false},   {"c:d", false},       {"q?", false},
        {"s*", false},      {"<>", false},   {"p|q", false},    {"tab\t", false},     {"del\x7f", false},
        {".", false},       {"..", false},
    };
    for (auto c : cases) {
        // Dots inside or around a name are allowed, but "." and ".." alone are not. Separators,
        // double quotes, colons, wildcards, angle brackets, pipes and control characters are
        // refused.
        EXPECT_EQ(IsUsableNodeText(c.text), c.usable) << c.text;
        // A next-file line follows the same rule, and must name something.
        EXPECT_EQ(IsPlainFileName(c.text), c.usable && *c.text) << c.text;
        JunkDocument d;
        EXPECT_FALSE(d.AddChunk(1, c.text).refusal.Refused());
        SavePlan plan = PlanTreeSave(d);
        // Any refused name refuses the whole plan, which then holds no file at all.
        EXPECT_EQ(plan.refusal.empty(), c.usable) << c.text;
        if (!c.usable) {
            EXPECT_TRUE(plan.files.empty()) << c.text;
        }
    }
}

// The next-file line of every name a tree may have reads back, with the reader of fields the game
// uses, as the very file written after it; a name no line could carry is refused before a save.
TEST(JunkTreeSave, AwkwardNamesReadBackFromTheNextFileLineOrAreRefused) {
    struct Case {
        const char* name;
        bool usable;
    } cases[] = {{"Rock, big", true}, {"  Rock", true},  {"Rock  ", true}, {",", true},
                 {"\"Rock", false},   {"Rock\"", false}, {"\"", false},    {" \"a, b\"", false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        JunkDocument d;
        EXPECT_FALSE(d.AddChunk(1, "root").refusal.Refused());
        d.SetNodeText(2, c.name);
        SavePlan plan = PlanTreeSave(d);
        // Commas and leading or trailing spaces survive a next-file line; a double quote anywhere
        // refuses the plan.
        EXPECT_EQ(plan.refusal.empty(), c.usable);
        if (!c.usable)
            continue;
        ASSERT_EQ(plan.files.size(), 2u);
        auto files = PlannedFileContents(d, plan);
        JunkPiece piece;
        // The root file's next-file line, as ReadJunkText returns it, must equal the child's file
        // name exactly.
        EXPECT_EQ(ReadJunkText(files[0].first, files[0].second, piece), files[1].first);
        EXPECT_EQ(files[1].first, std::string(c.name) + ".Junk");
    }
}

TEST(JunkTreeNames, ANextFileWithDotsInItsNameLoads) {
    Folder f;
    // A doubled dot inside a next-file name is an ordinary name, unlike "..", which is refused
    // further down.
    f.Write("_Rock.Junk", PieceText("Rock..v2.Junk", 0));
    f.Write("Rock..v2.Junk", PieceText("-none-", 0));
    JunkDocument d;
    ChainResult r = ReadJunkChain(f.str(), "_Rock.Junk", "Rock", d);
    ASSERT_TRUE(r.taken) << r.message;
    EXPECT_EQ(d.PieceCount(), 2);
}

TEST(JunkTreeLoad, ChainHangsNodesUnderParentsAndStopsAtNone) {
    Folder f;
    // PieceText's second argument is the parent line, one less than the parent: 0 hangs a piece
    // from piece 1 and 1 hangs it from piece 2.
    f.Write("_Rock.Junk", PieceText("Rock_01_01.Junk", 0));
    f.Write("Rock_01_01.Junk", PieceText("Rock_02_01.Junk", 0));
    f.Write("Rock_02_01.Junk", PieceText("-none-", 1));
    JunkDocument d;
    int calls = 0;
    // The callback runs once for each file read, three times here.
    ChainResult r = ReadJunkChain(f.str(), "_Rock.Junk", "Rock", d, [&](int) { ++calls; });
    ASSERT_TRUE(r.taken) << r.message;
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(d.PieceCount(), 3);
    EXPECT_EQ(d.Node(1).Text, "Rock");
    // Child node texts are their file names with the extension, while the root takes the name
    // passed in.
    EXPECT_EQ(d.Node(2).Text, "Rock_01_01.Junk");
    EXPECT_EQ(d.Node(3).ParentNode, 2);
    EXPECT_EQ(d.Piece(1).Parent, 1); // the root names itself
    EXPECT_EQ(d.Piece(3).Parent, 2);

    f.Write("_One.Junk", PieceText("-none-", 0));
    // Reading into a document that already holds a tree replaces that tree; the single file gives
    // one piece and one node.
    ASSERT_TRUE(ReadJunkChain(f.str(), "_One.Junk", "One", d).taken);
    EXPECT_EQ(d.PieceCount(), 1);
    EXPECT_EQ(d.NodeCount(), 1);
}

TEST(JunkTreeLoad, LoopsStopWithTheirMessagesKeepingWhatWasRead) {
    Folder f;
    f.Write("_Self.Junk", PieceText("_Self.Junk", 0));
    JunkDocument d;
    ChainResult r = ReadJunkChain(f.str(), "_Self.Junk", "Self", d);
    EXPECT_TRUE(r.taken);
    // A file naming itself ends the tree at that file; the tree is still taken, and the message
    // gives the file's full path.
    EXPECT_EQ(d.PieceCount(), 1);
    EXPECT_EQ(r.message, "Junk file references itself. The offender is:\r\r" + f.str() + "/_Self.Junk" +
                             "\r\rUntil you fix this, this Junk will be the end of its tree...\r"
                             "... and you will continue to see this annoying message.");

    f.Write("_A.Junk", PieceText("B.Junk", 0));
    f.Write("B.Junk", PieceText("_A.Junk", 0));
    // Two files naming each other alternate until 301 pieces are read; the tree is still taken,
    // with the over-300 message.
    r = ReadJunkChain(f.str(), "_A.Junk", "A", d);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(d.PieceCount(), 301);
    EXPECT_EQ(d.NodeCount(), 301);
    EXPECT_EQ(r.message.rfind("Over 300 Junk pieces read in this tree (", 0), 0u);
    EXPECT_NE(r.message.find(") so far!\rPlease check Junk file 'next file pointer' to be sure there's not a "
                             "feedback loop."),
              std::string::npos);
}

TEST(JunkTreeLoad, ATakenChainNamesItsFilesInChainOrder) {
    Folder f;
    f.Write("_R.Junk", PieceText("A.Junk", 0));
    f.Write("A.Junk", PieceText("B.Junk", 0));
    f.Write("B.Junk", PieceText("-none-", 1));
    JunkDocument d;
    ChainResult r = ReadJunkChain(f.str(), "_R.Junk", "R", d);
    ASSERT_TRUE(r.taken) << r.message;
    EXPECT_EQ(r.files, (std::vector<std::string>{"_R.Junk", "A.Junk", "B.Junk"}));
}

TEST(JunkTreeLoad, FailuresLeaveTheTreeUntaken) {
    Folder f;
    struct Case {
        const char* first;
        const char* mustSay;
    } cases[] = {
        {"_Missing.Junk", "Gone.Junk"},                   // a missing file in the chain
        {"_Short.Junk", "Short.Junk"},                    // a short file
        {"Mid.Junk", "begins with \"_\""},                // opened in the middle of a chain
        {"_Escape.Junk", "line 7"},                       // next-file line that leaves the folder
        {"_Empty.Junk", "line 7"},                        // empty next-file line
        {"_Dot.Junk", "line 7"},                          // a next file that is a folder
        {"_Loop.Junk", "itself as its parent on line 8"}, // a piece hung below itself
        {"_Nul.Junk", "line 7"},     // a NUL byte, where the system would cut the name short
        {"-none-", "names no file"}, // the end mark typed as a name: a tree without a root
    };
    // Each file below makes the chain fail in one way; the case table names the first file to open
    // and a part of the expected message.
    f.Write("_Dot.Junk", PieceText("..", 0));
    f.Write("_Loop.Junk", PieceText("Loop2.Junk", 0));
    f.Write("Loop2.Junk", PieceText("-none-", 1)); // parent line 1: piece 2, itself
    f.Write("_Missing.Junk", PieceText("Gone.Junk", 0));
    f.Write("_Short.Junk", "0\r\n1, 1\r\n");
    f.Write("Mid.Junk", PieceText("Rest.Junk", 0));
    f.Write("Rest.Junk", PieceText("-none-", 3));
    f.Write("_Escape.Junk", PieceText("../secret.Junk", 0));
    f.Write("_Empty.Junk", PieceText("", 0));
    // The length 10 keeps the NUL and the text after it, and the file "Cut" exists, so a name cut
    // short at the NUL would find something.
    f.Write("_Nul.Junk", PieceText(std::string("Cut\0.Junk", 10), 0));
    f.Write("Cut", PieceText("-none-", 0));
    for (auto c : cases) {
        JunkDocument d;
        ChainResult r = ReadJunkChain(f.str(), c.first, "X", d);
        EXPECT_FALSE(r.taken) << c.first;
        EXPECT_NE(r.message.find(c.mustSay), std::string::npos) << r.message;
        // Whatever was read, the document still holds a tree with its current piece inside.
        EXPECT_GE(d.PieceCount(), 1) << c.first;
        EXPECT_EQ(d.PieceCount(), d.NodeCount()) << c.first;
        EXPECT_TRUE(d.HasCurrent()) << c.first;
    }
}

TEST(JunkTreeLoad, TheLargestTreeTheEditorMakesLoadsBackWithoutAMessage) {
    JunkDocument d;
    // n / 2 hangs node n from node n / 2, building a binary tree of 300 pieces in node order.
    for (int n = 2; n <= JunkDocument::MaxPieces; ++n)
        ASSERT_EQ(d.AddChunk(n / 2, "Big").node, n);
    // No piece beyond what a load takes back.
    const JunkDocument::AddedChunk full = d.AddChunk(1, "Big");
    // A refused chunk returns node 0 and leaves the count at the limit.
    EXPECT_EQ(full.node, 0);
    EXPECT_EQ(full.refusal.Message(),
              "This tree already holds 300 pieces, the most a tree can hold and still load "
              "back; no chunk was added.");
    EXPECT_EQ(d.PieceCount(), JunkDocument::MaxPieces);
    Folder f;
    for (const PlannedFile& p : PlanTreeSave(d).files)
        WriteJunkFile(f.File(p.baseName + ".Junk"), d.Piece(p.node), p.children, p.nextFile);
    JunkDocument back;
    ChainResult r = ReadJunkChain(f.str(), "_Big.Junk", "Big", back);
    EXPECT_TRUE(r.taken);
    // 300 pieces stay within the load's limit, so no over-300 message is given.
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(back.PieceCount(), JunkDocument::MaxPieces);
}

TEST(JunkTreeLoad, TheShippedSampleLoads) {
    JunkDocument d;
    ChainResult r = ReadJunkChain(wright::testing::SampleFile("Junk"), "_Rock.Junk", "Rock", d);
    ASSERT_TRUE(r.taken) << r.message;
    EXPECT_EQ(d.PieceCount(), 4);
    EXPECT_EQ(d.Node(4).ParentNode, 2);
    d.RenameTree("Rock");
    SavePlan plan = PlanTreeSave(d);
    // Child counts follow the tree's shape: nodes 2 and 3 hang from the root, and node 4 hangs
    // from node 2.
    EXPECT_EQ(plan.files[0].children, 2);
    EXPECT_EQ(plan.files[1].children, 1);
}

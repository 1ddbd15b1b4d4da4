// A junk tree save killed at hundreds of moments leaves every file whole.
#include "junktree.h"
#include "killedsave.h"
#include "paths.h"

#include <gtest/gtest.h>

using namespace scrap;
using wright::testing::FolderBytes;

namespace {

// The largest tree a chain holds: 301 pieces of 100 vertices each, as a balanced tree. The salt makes
// the two versions differ in every file while their names stay the same.
JunkDocument LargestTree(int salt) {
    JunkDocument doc;
    for (int n = 2; n <= JunkDocument::MaxPieces; ++n)
        doc.AddChunk(n / 2, "Big");
    // One piece more than the editor makes: 301 files are the longest chain a load reads.
    const int last = JunkDocument::MaxPieces + 1;
    doc.Nodes.push_back(TreeNode{"", 0, last / 2});
    doc.Pieces.emplace_back();
    doc.Pieces.back().Parent = static_cast<int16_t>(last / 2);
    ++doc.PieceCount;
    doc.RenameTree("Big");
    for (int n = 1; n <= doc.PieceCount; ++n) {
        JunkPiece& p = doc.Pieces[n];
        p.LastIndex = MaxLastIndex;
        for (int i = 0; i < MaxLastIndex; ++i)
            p.Verts[i] = {(i * 37 + n * salt) % 201 - 100, (i * 53 + salt) % 201 - 100};
        p.Verts[MaxLastIndex] = p.Verts[0];
        p.Score = n * salt;
        p.HitPoints = 10.5f * static_cast<float>(salt);
    }
    return doc;
}

} // namespace

TEST(KilledSave, EveryFileOfALargestTreeIsTheOldOrTheNewOne) {
    const auto folder = wright::testing::FastScratchFolder("scrap-killed");
    const JunkDocument docs[2] = {LargestTree(1), LargestTree(2)};
    const SavePlan plans[2] = {PlanTreeSave(docs[0]), PlanTreeSave(docs[1])};
    ASSERT_EQ(plans[0].files.size(), 301u);
    FolderBytes versions[2];
    for (int v = 0; v < 2; ++v)
        for (const PlannedFile& f : plans[v].files)
            versions[v][f.baseName + ".Junk"] =
                JunkFileContent(docs[v].Pieces[f.node], f.children, f.nextFile);
    ASSERT_EQ(versions[0].size(), versions[1].size());

    // The save of the editor: every file written beside its target, then all put in place.
    auto save = [&](int v) { WritePlannedFiles(folder.string(), docs[v], plans[v]); };
    save(0);
    auto outcome = wright::testing::KillSavesAtManyMoments(folder, save, versions, 200);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.kills, 200);
    std::printf("200 kills over rounds of %ld us: %d left the tree part old, part new; %d files left behind "
                "by the kills\n",
                outcome.roundMicroseconds, outcome.mixedFolders, outcome.leftoverSiblings);

    // A later save goes through whatever the kills left.
    save(1);
    for (const auto& [name, bytes] : versions[1])
        EXPECT_EQ(wright::testing::FileBytes(folder / name), bytes) << name;
    EXPECT_EQ(wright::testing::StrayFiles(folder, versions[1]), 0); // and clears what the kills left
    std::filesystem::remove_all(folder);
}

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
        EXPECT_FALSE(doc.AddChunk(n / 2, "Big").refusal.Refused());
    // One piece more than the editor makes: 301 files are the longest chain a load reads.
    const int last = JunkDocument::MaxPieces + 1;
    JunkPiece extra;
    extra.Parent = static_cast<int16_t>(last / 2);
    EXPECT_TRUE(doc.AddReadPiece("", extra));
    doc.RenameTree("Big");
    for (int n = 1; n <= doc.PieceCount(); ++n) {
        JunkPiece& p = doc.Piece(n);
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
    const JunkDocument docs[2] = {LargestTree(1), LargestTree(2)};
    const SavePlan plans[2] = {PlanTreeSave(docs[0]), PlanTreeSave(docs[1])};
    ASSERT_EQ(plans[0].files.size(), 301u);
    FolderBytes versions[2];
    for (int v = 0; v < 2; ++v)
        for (auto& [name, bytes] : PlannedFileContents(docs[v], plans[v]))
            versions[v][name] = std::move(bytes);
    ASSERT_EQ(versions[0].size(), versions[1].size());

    // The save of the editor: every file written beside its target, then all put in place.
    EXPECT_EQ(wright::testing::KilledSavesLeaveWholeFiles("scrap-killed", versions,
                                                          [&](const std::filesystem::path& folder, int v) {
                                                              WritePlannedFiles(folder.string(), docs[v],
                                                                                plans[v]);
                                                          }),
              "");
}

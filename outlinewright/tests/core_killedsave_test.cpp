// A mesh save killed at hundreds of moments leaves the file whole.
#include "killedsave.h"
#include "meshfile.h"

#include <gtest/gtest.h>

using namespace outline;

namespace {

MeshRecord FullMesh(float salt) {
    MeshRecord mesh;
    mesh.MakeEmpty();
    for (int i = 0; i < MaxVertices; ++i)
        mesh.AddVertex(salt * static_cast<float>(i % 17), static_cast<float>(i) - salt);
    return mesh;
}

} // namespace

TEST(KilledSave, AFullMeshFileIsTheOldOrTheNewOne) {
    const auto folder = wright::testing::FastScratchFolder("outline-killed");
    const MeshRecord meshes[2] = {FullMesh(3), FullMesh(-7.5f)};
    ASSERT_EQ(meshes[0].VertexCount(), MaxVertices);
    const wright::testing::FolderBytes versions[2] = {{{"ship.2do", MeshFileContent(meshes[0])}},
                                                      {{"ship.2do", MeshFileContent(meshes[1])}}};
    const std::string path = (folder / "ship.2do").string();
    auto save = [&](int v) { WriteMeshFile(path, meshes[v]); };
    save(0);
    auto outcome = wright::testing::KillSavesAtManyMoments(folder, save, versions, 200);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.kills, 200);
    std::printf("200 kills over rounds of %ld us: %d files left behind by the kills\n",
                outcome.roundMicroseconds, outcome.leftoverSiblings);

    save(1);
    EXPECT_EQ(wright::testing::FileBytes(path), versions[1].at("ship.2do"));
    EXPECT_EQ(wright::testing::StrayFiles(folder, versions[1]), 0); // and clears what the kills left
    std::filesystem::remove_all(folder);
}

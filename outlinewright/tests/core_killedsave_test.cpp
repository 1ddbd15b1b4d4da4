// A mesh save killed at hundreds of moments leaves the file whole.
#include "killedsave.h"
#include "meshfile.h"

#include <gtest/gtest.h>

using namespace outline;

namespace {

// A full 101-vertex mesh whose coordinates depend on salt, so two salts give two different files
// of the same length.
MeshRecord FullMesh(float salt) {
    MeshRecord mesh;
    mesh.MakeEmpty();
    for (int i = 0; i < MaxVertices; ++i)
        EXPECT_FALSE(
            mesh.AddVertex(salt * static_cast<float>(i % 17), static_cast<float>(i) - salt).Refused());
    return mesh;
}

} // namespace

// The helper saves version v's mesh into the folder with WriteMeshFile; the test passes only when
// the helper returns an empty string.
TEST(KilledSave, AFullMeshFileIsTheOldOrTheNewOne) {
    const MeshRecord meshes[2] = {FullMesh(3), FullMesh(-7.5f)};
    ASSERT_EQ(meshes[0].VertexCount(), MaxVertices);
    const wright::testing::FolderBytes versions[2] = {{{"ship.2do", MeshFileContent(meshes[0])}},
                                                      {{"ship.2do", MeshFileContent(meshes[1])}}};
    EXPECT_EQ(wright::testing::KilledSavesLeaveWholeFiles("outline-killed", versions,
                                                          [&](const std::filesystem::path& folder, int v) {
                                                              WriteMeshFile((folder / "ship.2do").string(),
                                                                            meshes[v]);
                                                          }),
              "");
}

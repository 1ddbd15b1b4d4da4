// The 2do document: its list of meshes and the current one, what a press on the canvas does, which
// meshes are unsaved against their files, and what undo and crash recovery put back.
#include "meshdocument.h"
#include "meshof.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace outline;
using outline::testing::MeshOf;

namespace {

// Ship (current, never saved), Rock and Wing, each one vertex.
MeshDocument ThreeMeshes() {
    MeshDocument doc;
    const char* names[] = {"Ship", "Rock", "Wing"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(doc.CreateMesh(names[i]));
        EXPECT_FALSE(doc.PressOnCanvas(static_cast<float>(i), 0).Refused());
    }
    doc.SelectMesh(0);
    return doc;
}

std::vector<std::string> Names(const MeshDocument& doc) {
    std::vector<std::string> names;
    for (int row = 0; row < doc.MeshCount(); ++row)
        names.push_back(doc.Name(row));
    return names;
}

} // namespace

TEST(MeshDocument, RemoveLeavesTheCurrentMeshOnAnEntryThatIsThere) {
    MeshDocument doc = ThreeMeshes();
    doc.SelectMesh(1);
    doc.RemoveCurrentMesh(); // the one that moved into its place
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"Ship", "Wing"}));
    EXPECT_EQ(doc.CurrentMesh(), 1);
    doc.RemoveCurrentMesh(); // the last: the one before it
    EXPECT_EQ(doc.CurrentMesh(), 0);
    EXPECT_EQ(doc.Current()->X[0], 0.0f);
    doc.RemoveCurrentMesh(); // none left, for the window to start afresh
    EXPECT_EQ(doc.MeshCount(), 0);
    EXPECT_EQ(doc.Current(), nullptr);
    EXPECT_FALSE(doc.PressOnCanvas(1, 1).Refused());

    // A row that names no mesh is no choice.
    doc = ThreeMeshes();
    for (int row : {-1, 3, 40000})
        doc.SelectMesh(row);
    EXPECT_EQ(doc.CurrentMesh(), 0);
}

TEST(MeshDocument, APressAddsAVertexOrUsesUpPlaceCenter) {
    MeshDocument doc;
    doc.CreateMesh("Ship");
    doc.ArmPlaceCentre(); // on an empty mesh: the press is used up, nothing moves
    EXPECT_FALSE(doc.PressOnCanvas(2, 2).Refused());
    EXPECT_EQ(doc.Current()->VertexCount(), 0);
    EXPECT_FALSE(doc.PressOnCanvas(0, -10).Refused());
    EXPECT_FALSE(doc.PressOnCanvas(8, 6).Refused());
    doc.ArmPlaceCentre();
    EXPECT_FALSE(doc.PressOnCanvas(3, -2).Refused());
    EXPECT_FALSE(doc.PlaceCentreArmed());
    EXPECT_TRUE(SameVertices(*doc.Current(), MeshOf({{-3, -8}, {5, 8}})));
    while (!doc.Current()->IsFull())
        EXPECT_FALSE(doc.PressOnCanvas(1, 1).Refused());
    EXPECT_EQ(doc.PressOnCanvas(1, 1).Message(),
              "This mesh already holds 101 vertices, the most a mesh can hold. No vertex was added.");
    EXPECT_EQ(doc.Current()->VertexCount(), MaxVertices);
}

// A mesh is unsaved when its vertices are in no file. After a save or a load, every mesh that belongs
// to that file is measured against what the file now holds, whichever mesh wrote it.
TEST(MeshDocument, AMeshWhoseFileAnotherMeshOverwroteIsUnsaved) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string ship = folder + "/ship.2do";
    const struct {
        const char* what;
        std::string savedAs;
        bool loadedStaysSaved;
    } cases[] = {
        {"the same path", ship, false},
        {"the same file spelled another way", folder + "/./meshes/../ship.2do", false},
        {"another file", folder + "/other.2do", true},
    };
    for (const auto& c : cases) {
        MeshDocument doc;
        doc.CreateMesh("Untitled");
        EXPECT_FALSE(doc.IsModified()) << c.what; // empty and in no file: nothing to lose
        ASSERT_TRUE(doc.AddLoadedMesh(ship, MeshOf({{0, -20}, {4, -12}})));
        EXPECT_EQ(doc.Name(1), folder + "/ship");
        EXPECT_FALSE(doc.IsUnsaved(1)) << c.what;
        doc.SelectMesh(0);
        EXPECT_FALSE(doc.PressOnCanvas(7, 7).Refused());
        EXPECT_EQ(doc.FirstUnsavedRow(), 0) << c.what;
        doc.CurrentMeshSaved(c.savedAs);
        EXPECT_FALSE(doc.IsUnsaved(0)) << c.what;
        EXPECT_EQ(doc.IsUnsaved(1), !c.loadedStaysSaved) << c.what;
        EXPECT_EQ(doc.FileName(), c.savedAs) << c.what;
    }

    // A mesh removed before the save comes back with undo measured against the file as it is now.
    MeshDocument doc;
    doc.CreateMesh("Untitled");
    doc.AddLoadedMesh(ship, MeshOf({{1, 1}}));
    const MeshesSnapshot withShip = doc.Snapshot();
    doc.RemoveCurrentMesh();
    EXPECT_FALSE(doc.PressOnCanvas(2, 2).Refused());
    doc.CurrentMeshSaved(ship);
    doc.Restore(withShip);
    EXPECT_TRUE(doc.IsUnsaved(1));
    // The close is handed every unsaved mesh, in row order, to ask about once each.
    EXPECT_EQ(doc.FirstUnsavedRow(), 0); // emptied again by the undo, its file holds a vertex
    EXPECT_EQ(doc.UnsavedIds(), (std::vector<int>{doc.Id(0), doc.Id(1)}));
}

// The current mesh and an armed Place Center decide together what the next press does: undo and
// recovery put them back together.
TEST(MeshDocument, UndoAndRecoveryPutBackTheCurrentMeshWithItsArming) {
    MeshDocument doc = ThreeMeshes();
    doc.SelectMesh(1);
    doc.ArmPlaceCentre();
    const MeshesSnapshot armed = doc.Snapshot();
    doc.SelectMesh(2);
    EXPECT_TRUE(doc.Snapshot() == armed) << "neither the current mesh nor the arming is a change";
    EXPECT_FALSE(doc.PressOnCanvas(9, 9).Refused()); // Wing's centre moves, and the arming is used up
    doc.Restore(armed);
    EXPECT_EQ(doc.CurrentMesh(), 1);
    EXPECT_TRUE(doc.PlaceCentreArmed());
    EXPECT_EQ(doc.Meshes()[2].X[0], 2.0f);
    EXPECT_FALSE(doc.PressOnCanvas(1, 0).Refused()); // on Rock, as armed
    EXPECT_EQ(doc.Current()->X[0], 0.0f);

    // Kept while armed on Wing: Wing comes back current and armed, and each mesh as unsaved as it was.
    doc.SelectMesh(2);
    doc.ArmPlaceCentre();
    doc.CurrentMeshSaved("/meshes/wing.2do");
    const KeptMeshes back = MeshesFromRecovery(MeshesToRecovery(doc.Keep()), MeshDocument::MaxMeshes);
    MeshDocument recovered;
    recovered.CreateMesh("Start");
    recovered.TakeUp(back);
    EXPECT_EQ(Names(recovered), (std::vector<std::string>{"Ship", "Rock", "Wing"}));
    EXPECT_EQ(recovered.CurrentMesh(), 2);
    EXPECT_TRUE(recovered.PlaceCentreArmed());
    EXPECT_EQ(recovered.FileName(), "/meshes/wing.2do");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(recovered.IsUnsaved(row), doc.IsUnsaved(row)) << row;

    // Not armed when kept: not armed when taken up, whatever the window was doing.
    EXPECT_FALSE(doc.PressOnCanvas(5, 5).Refused());
    recovered.ArmPlaceCentre();
    recovered.TakeUp(MeshesFromRecovery(MeshesToRecovery(doc.Keep()), MeshDocument::MaxMeshes));
    EXPECT_FALSE(recovered.PlaceCentreArmed());
    EXPECT_EQ(recovered.CurrentMesh(), 2);
}

TEST(MeshDocument, TheListHoldsAtMostItsMostMeshes) {
    MeshDocument doc;
    for (int i = 0; i < MeshDocument::MaxMeshes; ++i)
        ASSERT_TRUE(doc.CreateMesh("m"));
    EXPECT_TRUE(doc.IsListFull());
    EXPECT_FALSE(doc.CreateMesh("one more"));
    EXPECT_FALSE(doc.AddLoadedMesh("/meshes/one.2do", MeshOf({{1, 1}})));
    EXPECT_EQ(doc.MeshCount(), MeshDocument::MaxMeshes);
    EXPECT_EQ(doc.CurrentMesh(), MeshDocument::MaxMeshes - 1);
    EXPECT_TRUE(doc.FileName().empty());
}

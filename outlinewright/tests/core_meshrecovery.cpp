// The 2do window's meshes as they are kept against a crash, and read back: what no .2do file holds
// comes back from the facts, and an entry that is not whole is refused naming what is missing.
#include "fileerror.h"
#include "meshof.h"
#include "meshrecovery.h"

#include <gtest/gtest.h>

#include <memory>

using namespace outline;
using outline::testing::MeshOf;

namespace {

// Moves the mesh into a shared pointer to const, so one pointer can fill both a mesh's own slot
// and its held-file slot, as the fin entry in Working does.
std::shared_ptr<const MeshRecord> Shared(MeshRecord mesh) {
    return std::make_shared<const MeshRecord>(std::move(mesh));
}

// Three meshes, each unsaved its own way: never saved and drawn open; just loaded; changed since its save.
KeptMeshes Working() {
    // The rock's held copy has only (5, 5) against its two vertices, so it differs from the mesh;
    // fin's held copy is the very pointer it shows, so it matches.
    KeptMeshes kept;
    kept.Meshes.push_back({Shared(MeshOf({{0, -10}, {8, 6}}, false)), "Ship", false, {}, nullptr});
    const auto fin = Shared(MeshOf({{1, 2}, {3, 4}}));
    kept.Meshes.push_back({fin, "fin", true, "/meshes/fin.2do", fin});
    kept.Meshes.push_back(
        {Shared(MeshOf({{5, 5}, {6, 6}})), "Rock, big", true, "/meshes/rock.2do", Shared(MeshOf({{5, 5}}))});
    // Index 2 is the rock, the third entry, and FileName is its path.
    kept.Current = 2;
    kept.FileName = "/meshes/rock.2do";
    return kept;
}

// Overwrites every fact whose key matches and adds none, so a damage case only bites on a key that
// MeshesToRecovery actually wrote.
void SetFact(wright::RecoveryDocument& doc, const std::string& key, const std::string& value) {
    for (auto& [k, v] : doc.facts)
        if (k == key)
            v = value;
}

} // namespace

TEST(MeshRecovery, MeshesComeBackWithWhatNoFileHolds) {
    const KeptMeshes kept = Working();
    const wright::RecoveryDocument doc = MeshesToRecovery(kept);
    // A mesh as its file holds it needs no second copy of that file.
    EXPECT_EQ(doc.File("mesh-1-held.2do"), nullptr);
    // Held files are named by zero-based position, so "mesh-2" is the rock, the one whose held
    // copy differs from what it shows.
    ASSERT_NE(doc.File("mesh-2-held.2do"), nullptr);

    // 10 is the most meshes the read accepts; the refusal cases show a count of 11 rejected as
    // outside 1 to 10.
    const KeptMeshes back = MeshesFromRecovery(doc, 10);
    ASSERT_EQ(back.Meshes.size(), kept.Meshes.size());
    for (size_t k = 0; k < kept.Meshes.size(); ++k) {
        const KeptMesh& a = kept.Meshes[k];
        const KeptMesh& b = back.Meshes[k];
        // Whole records are compared, so the first mesh must come back open, not closed.
        EXPECT_EQ(*b.Mesh, *a.Mesh) << k; // the drawing type included
        EXPECT_EQ(b.Name, a.Name) << k;
        EXPECT_EQ(b.Shown, a.Shown) << k;
        EXPECT_EQ(b.FilePath, a.FilePath) << k;
        // Fin had no held file written, yet a held copy must come back for it, so the reader
        // rebuilds it from the mesh itself.
        ASSERT_EQ(b.FileHeld == nullptr, a.FileHeld == nullptr) << k;
        if (a.FileHeld) {
            // SameVertices rather than ==, because a held copy may differ in drawing type or in
            // slots past the last vertex in use.
            EXPECT_TRUE(SameVertices(*b.FileHeld, *a.FileHeld)) << k;
        }
    }
    EXPECT_EQ(back.Current, 2);
    EXPECT_EQ(back.FileName, kept.FileName);
}

TEST(MeshRecovery, SameVerticesLooksAtTheVerticesInUseAlone) {
    MeshRecord a = MeshOf({{1, 2}, {3, 4}, {5, 6}});
    // The mesh is closed while the one compared against is open, so the drawing type is ignored as
    // well.
    a.DeleteLastVertex(); // (5, 6) stays in its slot
    EXPECT_TRUE(SameVertices(a, MeshOf({{1, 2}, {3, 4}}, false)));
    EXPECT_FALSE(SameVertices(a, MeshOf({{1, 2}, {3, 5}})));
    EXPECT_FALSE(SameVertices(a, MeshOf({{1, 2}})));
}

TEST(MeshRecovery, TheCurrentMeshIsHeldWithinTheList) {
    const struct {
        const char* current;
        int expected;
    } cases[] = {{"2", 2}, {"7", 2}, {"-1", 0}, {"two", 0}, {"", 0}};
    for (const auto& c : cases) {
        // Each case starts from a fresh document, so one case's damage never leaks into the next.
        wright::RecoveryDocument doc = MeshesToRecovery(Working());
        SetFact(doc, "current", c.current);
        EXPECT_EQ(MeshesFromRecovery(doc, 10).Current, c.expected) << c.current;
    }
}

TEST(MeshRecovery, AnEntryThatIsNotWholeIsRefusedNamingWhatIsMissing) {
    const struct {
        const char* what;
        void (*damage)(wright::RecoveryDocument&);
        const char* said;
    } cases[] = {
        {"no count", [](wright::RecoveryDocument& d) { SetFact(d, "meshes", ""); }, "how many meshes"},
        {"no meshes", [](wright::RecoveryDocument& d) { SetFact(d, "meshes", "0"); }, "how many meshes"},
        {"more than the list holds", [](wright::RecoveryDocument& d) { SetFact(d, "meshes", "11"); },
         "how many meshes it holds (from 1 to 10)"},
        {"a count with more after it", [](wright::RecoveryDocument& d) { SetFact(d, "meshes", "3x"); },
         "how many meshes"},
        {"more counted than kept", [](wright::RecoveryDocument& d) { SetFact(d, "meshes", "4"); },
         "no file \"mesh-3.2do\""},
        {"a held file gone", [](wright::RecoveryDocument& d) { d.files.pop_back(); },
         "no file \"mesh-2-held.2do\""},
    };
    // Each case must throw FileError whose message holds the expected words; a read that returns
    // at all is a failure.
    for (const auto& c : cases) {
        wright::RecoveryDocument doc = MeshesToRecovery(Working());
        // Dropping the last file removes mesh-2-held.2do, so the held file is the last one
        // written; a count of 4 instead asks for mesh-3.2do, which was never kept.
        c.damage(doc);
        try {
            MeshesFromRecovery(doc, 10);
            ADD_FAILURE() << c.what << ": read";
        } catch (const wright::FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

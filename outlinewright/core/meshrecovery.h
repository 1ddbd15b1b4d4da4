#pragma once
// The 2do window's meshes as they are kept against a crash: each mesh as the .2do file a Save would
// write, and beside the files what no .2do file holds (the list entry's name and box, the drawing type,
// the file the mesh belongs to and what that file held, the current mesh and an armed Place Center, the
// window's file name).
#include "meshrecord.h"
#include "recoveryfolder.h"

#include <memory>
#include <string>
#include <vector>

namespace outline {

struct KeptMesh {
    std::shared_ptr<const MeshRecord> Mesh; // its vertices and drawing type
    std::string Name;
    bool Shown = true;
    // The file the mesh was last loaded from or saved to, and what that file held then; empty and null
    // for a mesh that was never loaded or saved.
    std::string FilePath;
    std::shared_ptr<const MeshRecord> FileHeld;
};

struct KeptMeshes {
    std::vector<KeptMesh> Meshes; // in list order
    int Current = 0;
    bool PlaceCentreArmed = false; // on the current mesh: the two come back together
    std::string FileName;
};

// Throws wright::FileError for a value the .2do format cannot carry, as a save would.
wright::RecoveryDocument MeshesToRecovery(const KeptMeshes& kept);

// Reads every kept file with the .2do reader. Throws wright::FileError naming the kept file and the
// line, as a load does, when a file cannot be read, or naming what is missing when the entry is not
// whole; a kept mesh comes back with its own drawing type.
KeptMeshes MeshesFromRecovery(const wright::RecoveryDocument& doc, int maxMeshes);

// Whether two meshes would write the same file: the vertices in use, not the drawing type or the slots
// beyond the last vertex.
bool SameVertices(const MeshRecord& a, const MeshRecord& b);

} // namespace outline

/*
 * Turns the kept meshes into a recovery document of named facts and .2do file contents, and back
 * again. Writing stores mesh k as "mesh-k.2do" with facts for its name, list box and drawing type.
 * A mesh tied to a file also gets that path and either "same" or a separate held file. Reading
 * indexes facts and files by name and rebuilds each mesh with the .2do reader. It then sets the
 * drawing type from the facts, because the reader returns every mesh closed.
 */
#include "meshrecovery.h"

#include "fileerror.h"
#include "meshfile.h"
#include "valueline.h"

#include <algorithm>
#include <map>

namespace outline {

namespace {

// Facts of the window and of mesh k ("mesh.k.name" and so on).
const char* CountFact = "meshes";
const char* CurrentFact = "current";
const char* PlaceCentreFact = "placecentre";
const char* FileNameFact = "file";
const char* SameAsMesh = "same";

// For example, k 3 and "name" give "mesh.3.name".
std::string MeshFact(size_t k, const char* what) {
    return "mesh." + std::to_string(k) + "." + what;
}
std::string MeshFileName(size_t k) {
    return "mesh-" + std::to_string(k) + ".2do";
}
std::string HeldFileName(size_t k) {
    return "mesh-" + std::to_string(k) + "-held.2do";
}
// How a kept file is named in messages.
std::string Shown(const std::string& fileName) {
    // Passed to the reader as the file name, so a load error names "recovered mesh-0.2do" rather
    // than a path on disk.
    return "recovered " + fileName;
}

} // namespace

// Only the slots in use are compared; Closed and stale slots past the last vertex play no part.
bool SameVertices(const MeshRecord& a, const MeshRecord& b) {
    const int n = a.VertexCount();
    if (n != b.VertexCount())
        return false;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        if (a.X[i] != b.X[i] || a.Y[i] != b.Y[i])
            return false;
    }
    return true;
}

wright::RecoveryDocument MeshesToRecovery(const KeptMeshes& kept) {
    wright::RecoveryDocument doc;
    doc.facts.emplace_back(CountFact, std::to_string(kept.Meshes.size()));
    doc.facts.emplace_back(CurrentFact, std::to_string(kept.Current));
    doc.facts.emplace_back(PlaceCentreFact, kept.PlaceCentreArmed ? "armed" : "no");
    doc.facts.emplace_back(FileNameFact, kept.FileName);
    for (size_t k = 0; k < kept.Meshes.size(); ++k) {
        const KeptMesh& mesh = kept.Meshes[k];
        doc.files.emplace_back(MeshFileName(k), MeshFileContent(*mesh.Mesh));
        doc.facts.emplace_back(MeshFact(k, "name"), mesh.Name);
        doc.facts.emplace_back(MeshFact(k, "shown"), mesh.Shown ? "yes" : "no");
        doc.facts.emplace_back(MeshFact(k, "type"), mesh.Mesh->Closed ? "Closed" : "Open");
        // A mesh never loaded or saved writes no "file" or "held" fact, so reading leaves its path
        // empty and its held mesh null.
        if (!mesh.FileHeld)
            continue;
        doc.facts.emplace_back(MeshFact(k, "file"), mesh.FilePath);
        // A mesh as its file holds it (just loaded or saved) needs no second copy.
        if (SameVertices(*mesh.FileHeld, *mesh.Mesh)) {
            doc.facts.emplace_back(MeshFact(k, "held"), SameAsMesh);
        } else {
            doc.facts.emplace_back(MeshFact(k, "held"), HeldFileName(k));
            doc.files.emplace_back(HeldFileName(k), MeshFileContent(*mesh.FileHeld));
        }
    }
    return doc;
}

KeptMeshes MeshesFromRecovery(const wright::RecoveryDocument& doc, int maxMeshes) {
    // An entry may hold tens of thousands of meshes: the facts and files are looked up by name once.
    std::map<std::string, const std::string*> facts, files;
    for (const auto& [key, value] : doc.facts)
        facts.emplace(key, &value);
    for (const auto& [name, content] : doc.files)
        files.emplace(name, &content);
    // A missing fact reads as empty, so defaults follow from the comparisons below: no type means
    // closed, and no "shown" means shown.
    const auto fact = [&](const std::string& key) {
        auto found = facts.find(key);
        return found == facts.end() ? std::string() : *found->second;
    };
    const auto read = [&](const std::string& name) {
        auto found = files.find(name);
        if (found == files.end())
            throw wright::FileError("The recovered work holds no file \"" + name + "\".");
        wright::ValueLineReader reader;
        reader.OpenText(Shown(name), *found->second);
        // Throws wright::FileError, as a load would, for a bad or out-of-range kept file.
        return std::make_shared<MeshRecord>(ReadMeshFile(reader, false));
    };

    // A missing or unreadable count becomes 0 and is refused, as is a count above maxMeshes.
    const int count = wright::ReadFactNumber<int>(fact(CountFact)).value_or(0);
    if (count < 1 || count > maxMeshes)
        throw wright::FileError("The recovered work does not say how many meshes it holds (from 1 to " +
                                std::to_string(maxMeshes) + ").");
    KeptMeshes kept;
    kept.Meshes.reserve(static_cast<size_t>(count));
    for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
        KeptMesh mesh;
        std::shared_ptr<MeshRecord> record = read(MeshFileName(k));
        // Set after the read, since ReadMeshFile returns the record closed whatever was kept.
        record->Closed = fact(MeshFact(k, "type")) != "Open";
        mesh.Mesh = record;
        mesh.Name = fact(MeshFact(k, "name"));
        mesh.Shown = fact(MeshFact(k, "shown")) != "no";
        const std::string held = fact(MeshFact(k, "held"));
        if (!held.empty()) {
            mesh.FilePath = fact(MeshFact(k, "file"));
            // "same" makes FileHeld share the mesh's own record instead of reading a second copy.
            mesh.FileHeld = held == SameAsMesh ? mesh.Mesh : read(held);
        }
        kept.Meshes.push_back(std::move(mesh));
    }
    // The arming belongs to the current mesh: an entry that names none keeps no arming either.
    if (const auto current = wright::ReadFactNumber<int>(fact(CurrentFact))) {
        // An out-of-range index is pulled inside the list: 7 with three meshes gives 2.
        kept.Current = std::clamp(*current, 0, count - 1);
        kept.PlaceCentreArmed = fact(PlaceCentreFact) == "armed";
    }
    kept.FileName = fact(FileNameFact);
    return kept;
}

} // namespace outline

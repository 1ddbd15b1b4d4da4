/*
 * Keeps the meshes in four parallel vectors (records, names, shown flags and ids), which every
 * edit grows, shrinks or clears together, plus the current row and the Place Center arming. A
 * mesh's id keys its entry in files_, which records the file last loaded or saved and a shared
 * copy of what that file holds; IsUnsaved compares a mesh's vertices with that copy. Snapshot and
 * Restore trade the document with the undo history and share unchanged meshes and entries through
 * lastSnapshot_. Keep and TakeUp do the same for crash recovery, built on Snapshot and Restore.
 */
#include "meshdocument.h"

#include "meshfile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace outline {

bool MeshesSnapshot::operator==(const MeshesSnapshot& other) const {
    // Both lists being the same object is the fast path that Snapshot arranges by handing back the
    // previous list when nothing changed.
    if (Entries == other.Entries)
        return true;
    // The four-iterator form returns false when the lengths differ, so the lambda only compares
    // entries at the same position.
    return std::equal(Entries->begin(), Entries->end(), other.Entries->begin(), other.Entries->end(),
                      [](const std::shared_ptr<const Entry>& a, const std::shared_ptr<const Entry>& b) {
                          return a == b ||
                                 (a->Id == b->Id && a->Name == b->Name && a->Checked == b->Checked &&
                                  (a->Mesh == b->Mesh || *a->Mesh == *b->Mesh));
                      });
}

std::string FileKey(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and normalises the rest. On an
    // error the path is only normalised lexically, so a relative path stays relative.
    fs::path key = fs::weakly_canonical(path, error);
    if (error)
        key = fs::path(path).lexically_normal();
    return key.string();
}

const MeshRecord* MeshDocument::Current() const {
    if (currentMesh_ < 0 || currentMesh_ >= MeshCount())
        return nullptr;
    return &meshes_[static_cast<size_t>(currentMesh_)];
}

MeshRecord* MeshDocument::CurrentRecord() {
    // The const lookup does the range check. This object is not const here, so the pointer it
    // gives back may be written through.
    return const_cast<MeshRecord*>(std::as_const(*this).Current());
}

const MeshFile* MeshDocument::FileOf(int row) const {
    // Id uses at(), so a row outside the list throws instead of giving null.
    auto found = files_.find(Id(row));
    return found == files_.end() ? nullptr : &found->second;
}

bool MeshDocument::CreateMesh(const std::string& name) {
    if (IsListFull())
        return false;
    MeshRecord mesh;
    mesh.MakeEmpty();
    meshes_.push_back(mesh);
    names_.push_back(name);
    shown_.push_back(true);
    // Ids come from a counter that no removal, Restore or TakeUp rewinds, so no number is handed
    // out twice.
    ids_.push_back(nextId_++);
    currentMesh_ = static_cast<int16_t>(MeshCount() - 1);
    return true;
}

void MeshDocument::SelectMesh(int row) {
    if (row >= 0 && row < MeshCount())
        currentMesh_ = static_cast<int16_t>(row);
}

void MeshDocument::RenameMesh(int row, std::string name) {
    names_.at(static_cast<size_t>(row)) = std::move(name);
}

void MeshDocument::ShowMesh(int row, bool shown) {
    shown_.at(static_cast<size_t>(row)) = shown;
}

void MeshDocument::RemoveCurrentMesh() {
    const int row = currentMesh_;
    if (row < 0 || row >= MeshCount())
        return;
    const auto at = static_cast<std::ptrdiff_t>(row);
    // All four vectors lose the same row, so they stay aligned.
    meshes_.erase(meshes_.begin() + at);
    names_.erase(names_.begin() + at);
    shown_.erase(shown_.begin() + at);
    ids_.erase(ids_.begin() + at);
    // Removing row 2 of three leaves current at min(2, 1) = 1; removing the only mesh gives max(0,
    // -1) = 0 on an empty list. The removed mesh's files_ entry stays, so a snapshot that brings
    // the mesh back by its id still finds its file.
    currentMesh_ = static_cast<int16_t>(std::max(0, std::min(row, MeshCount() - 1)));
}

void MeshDocument::RemoveAllMeshes() {
    meshes_.clear();
    names_.clear();
    shown_.clear();
    ids_.clear();
    currentMesh_ = 0;
}

wright::Refusal MeshDocument::PressOnCanvas(float x, float y) {
    // Place Center lasts until the next press on the canvas, whatever that press does.
    const bool moveOrigin = placeCentreArmed_;
    // The arming is cleared before the current mesh is checked, so even a press with no mesh uses
    // it up.
    placeCentreArmed_ = false;
    MeshRecord* mesh = CurrentRecord();
    if (!mesh)
        return wright::Refusal::None();
    if (moveOrigin) {
        mesh->MoveOrigin(x, y);
        return wright::Refusal::None();
    }
    return mesh->AddVertex(x, y);
}

void MeshDocument::ClearLines() {
    if (MeshRecord* mesh = CurrentRecord())
        mesh->MakeEmpty();
}

void MeshDocument::DeleteVertex() {
    if (MeshRecord* mesh = CurrentRecord())
        mesh->DeleteLastVertex();
}

void MeshDocument::SetClosed(bool closed) {
    if (MeshRecord* mesh = CurrentRecord())
        mesh->Closed = closed;
}

bool MeshDocument::AddLoadedMesh(const std::string& path, const MeshRecord& read) {
    if (!CreateMesh(MeshNameFromPath(path)))
        return false;
    fileName_ = path;
    // CreateMesh supplied the new row and id; the mesh that was read replaces its empty record and
    // keeps that id.
    meshes_.back() = read;
    FileNowHolds(path, ids_.back(), read);
    return true;
}

void MeshDocument::CurrentMeshSaved(const std::string& path) {
    const MeshRecord* mesh = Current();
    if (!mesh)
        return;
    fileName_ = path;
    FileNowHolds(path, Id(currentMesh_), *mesh);
}

void MeshDocument::ReloadMesh(int row, const MeshRecord& read) {
    const MeshFile* file = FileOf(row);
    if (!file)
        return;
    // Copied because FileNowHolds overwrites files_[id], the entry that file points into, while it
    // still reads path.
    const std::string path = file->Path;
    MeshRecord& mesh = meshes_.at(static_cast<size_t>(row));
    // The drawing type is in no file, so the mesh keeps its own Closed instead of the one that was
    // read.
    const bool closed = mesh.Closed;
    mesh = read;
    mesh.Closed = closed;
    FileNowHolds(path, Id(row), read);
}

void MeshDocument::ForgetFileOf(int id) {
    auto found = files_.find(id);
    if (found == files_.end())
        return;
    // Copied before erasing, because the erase removes the entry it comes from. Every mesh of that
    // file is then without a file and counts as unsaved once it has a vertex.
    const std::string key = found->second.Key;
    std::erase_if(files_, [&](const auto& entry) { return entry.second.Key == key; });
}

void MeshDocument::FileNowHolds(const std::string& path, int id, const MeshRecord& held) {
    // Every mesh of this file shares one record. For example, if meshes 1 and 2 were loaded from
    // a.dat, saving mesh 1 to ./a.dat gives the same key, so mesh 2 is then measured against mesh
    // 1's vertices.
    auto shared = std::make_shared<const MeshRecord>(held);
    std::string key = FileKey(path);
    for (auto& [meshId, file] : files_) {
        // Another mesh that belonged to this file is now measured against what the file holds: unsaved
        // unless it is alike.
        if (file.Key == key)
            file.Held = shared;
    }
    // Assigning by the mesh's id gives it its first entry, or replaces the entry for another file.
    files_[id] = {path, std::move(shared), std::move(key)};
}

bool MeshDocument::IsUnsaved(int row) const {
    const MeshRecord& mesh = meshes_.at(static_cast<size_t>(row));
    const MeshFile* file = FileOf(row);
    // A mesh without a file is unsaved only once it has a vertex, so a newly created empty mesh
    // counts as saved.
    return file ? !SameVertices(*file->Held, mesh) : mesh.VertexCount() > 0;
}

int MeshDocument::FirstUnsavedRow() const {
    for (int row = 0; row < MeshCount(); ++row) {
        if (IsUnsaved(row))
            return row;
    }
    return -1;
}

std::vector<int> MeshDocument::UnsavedIds() const {
    std::vector<int> ids;
    for (int row = 0; row < MeshCount(); ++row) {
        if (IsUnsaved(row))
            ids.push_back(Id(row));
    }
    return ids;
}

int MeshDocument::RowOf(int id) const {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    // The id is found by a linear search; the result is -1 once the mesh with that id has been
    // removed.
    return found == ids_.end() ? -1 : static_cast<int>(found - ids_.begin());
}

MeshesSnapshot MeshDocument::Snapshot() {
    MeshesSnapshot snapshot;
    snapshot.Current = currentMesh_;
    snapshot.PlaceCentreArmed = placeCentreArmed_;
    const size_t count = meshes_.size();
    auto entries = std::make_shared<MeshesSnapshot::EntryList>();
    entries->reserve(count);
    // lastSnapshot_ starts with an empty list, so the first call has nothing to share.
    const MeshesSnapshot::EntryList& last = *lastSnapshot_.Entries;
    bool allSame = count == last.size();
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = names_[i];
        const bool checked = shown_[i];
        const int id = ids_[i];
        // An unchanged entry is shared with the snapshot before, and so is an unchanged mesh under a new
        // name or box; after a New or a Remove it sits one place further on or back.
        std::shared_ptr<const MeshesSnapshot::Entry> entry;
        // For i = 0, i - 1 wraps to the largest size_t and fails the j < last.size() test. After
        // removing row 1 of three, the mesh now in row 1 is found at j = 2.
        for (size_t j : {i, i + 1, i - 1}) {
            // Both the id and the mesh's value must match; a changed mesh gets a new record.
            if (j < last.size() && last[j]->Id == id && *last[j]->Mesh == meshes_[i]) {
                if (last[j]->Name == name && last[j]->Checked == checked)
                    entry = last[j];
                else
                    entry = std::make_shared<const MeshesSnapshot::Entry>(
                        MeshesSnapshot::Entry{last[j]->Mesh, name, checked, id});
                break;
            }
        }
        if (!entry)
            entry = std::make_shared<const MeshesSnapshot::Entry>(
                MeshesSnapshot::Entry{std::make_shared<const MeshRecord>(meshes_[i]), name, checked, id});
        // Once allSame is false, last[i] is not evaluated, which matters when the list has grown
        // past last.
        allSame = allSame && entry == last[i];
        entries->push_back(std::move(entry));
    }
    // When every entry was shared, handing back the previous list lets operator== answer by
    // comparing pointers.
    snapshot.Entries = allSame ? lastSnapshot_.Entries : std::move(entries);
    lastSnapshot_ = snapshot;
    return snapshot;
}

void MeshDocument::Restore(const MeshesSnapshot& snapshot) {
    // files_ and nextId_ are kept, so restored ids still find their files.
    RemoveAllMeshes();
    const size_t count = snapshot.Entries->size();
    meshes_.reserve(count);
    names_.reserve(count);
    ids_.reserve(count);
    for (const auto& entry : *snapshot.Entries) {
        meshes_.push_back(*entry->Mesh);
        names_.push_back(entry->Name);
        shown_.push_back(entry->Checked);
        ids_.push_back(entry->Id);
    }
    // The current row is clamped into the list, or set to 0 when the list is empty.
    currentMesh_ = static_cast<int16_t>(std::clamp<int>(snapshot.Current, 0, std::max(0, MeshCount() - 1)));
    // The arming comes back with the mesh it was armed on, or not at all.
    placeCentreArmed_ = snapshot.PlaceCentreArmed && MeshCount() > 0;
    // The restored state becomes the base that the next Snapshot shares with.
    lastSnapshot_ = snapshot;
}

KeptMeshes MeshDocument::Keep() {
    // The meshes are shared with the snapshot, not copied: this runs on the window's thread.
    const MeshesSnapshot snapshot = Snapshot();
    KeptMeshes kept;
    kept.Current = snapshot.Current;
    kept.PlaceCentreArmed = snapshot.PlaceCentreArmed;
    kept.FileName = fileName_;
    kept.Meshes.reserve(snapshot.Entries->size());
    for (const auto& shared : *snapshot.Entries) {
        const MeshesSnapshot::Entry& entry = *shared;
        KeptMesh mesh{entry.Mesh, entry.Name, entry.Checked, {}, nullptr};
        // A mesh without a file keeps an empty path and a null FileHeld.
        if (auto file = files_.find(entry.Id); file != files_.end()) {
            mesh.FilePath = file->second.Path;
            mesh.FileHeld = file->second.Held;
        }
        kept.Meshes.push_back(std::move(mesh));
    }
    return kept;
}

void MeshDocument::TakeUp(KeptMeshes kept) {
    MeshesSnapshot recovered;
    recovered.Current = static_cast<int16_t>(kept.Current);
    recovered.PlaceCentreArmed = kept.PlaceCentreArmed;
    auto entries = std::make_shared<MeshesSnapshot::EntryList>();
    entries->reserve(kept.Meshes.size());
    for (KeptMesh& mesh : kept.Meshes) {
        // New ids come from the counter, so kept meshes cannot collide with numbers already in
        // files_.
        const int id = nextId_++;
        // Each mesh counts as unsaved exactly when it did before: against what its file held.
        if (mesh.FileHeld) {
            std::string key = FileKey(mesh.FilePath);
            files_[id] = {std::move(mesh.FilePath), std::move(mesh.FileHeld), std::move(key)};
        }
        entries->push_back(std::make_shared<const MeshesSnapshot::Entry>(
            MeshesSnapshot::Entry{std::move(mesh.Mesh), std::move(mesh.Name), mesh.Shown, id}));
    }
    recovered.Entries = std::move(entries);
    fileName_ = std::move(kept.FileName);
    // Restore builds the list from the recovered entries and makes them the base for the next
    // Snapshot.
    Restore(recovered);
}

} // namespace outline

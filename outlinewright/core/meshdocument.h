#pragma once
// The 2do window's document: every mesh with its name and whether it is shown, the current mesh, an
// armed Place Center, the window's file name, and for each mesh the file it was last loaded from or
// saved to with what that file held. The window shows it and never keeps any of it in its widgets.
#include "meshrecord.h"
#include "meshrecovery.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace outline {

// The document as the undo history keeps it: every mesh with its name and box, which one is current and
// whether Place Center is armed on it. A mesh, an entry and the whole list of entries are each shared
// between snapshots for as long as they stay unchanged, so a step costs the history little more than
// what it changed.
struct MeshesSnapshot {
    struct Entry {
        std::shared_ptr<const MeshRecord> Mesh;
        std::string Name;
        bool Checked = true;
        int Id = 0; // the mesh's own number for its whole life, through undo and redo
    };
    using EntryList = std::vector<std::shared_ptr<const Entry>>;
    std::shared_ptr<const EntryList> Entries = std::make_shared<const EntryList>();
    // The current mesh and an armed Place Center decide together what the next click does, so they are
    // put back together.
    int16_t Current = 0;
    bool PlaceCentreArmed = false;
    // Equal when the meshes, names and boxes are; the current mesh and the arming are the view's, not a
    // change.
    bool operator==(const MeshesSnapshot& other) const;
};

// The file a mesh was last loaded from or saved to, and what that file holds as far as this window knows.
struct MeshFile {
    std::string Path;
    std::shared_ptr<const MeshRecord> Held;
    std::string Key; // FileKey of Path
};

// One spelling for every path of one file: absolute, "." and ".." resolved, links followed as far as
// the path exists, so two meshes' files are compared as texts.
std::string FileKey(const std::string& path);

class MeshDocument {
public:
    // The most meshes the list holds: its index is a 16-bit number.
    static constexpr int MaxMeshes = 32768;

    // The meshes in list order (`Meshes` of the record table).
    const std::vector<MeshRecord>& Meshes() const { return meshes_; }
    int MeshCount() const { return static_cast<int>(meshes_.size()); }
    bool IsListFull() const { return MeshCount() >= MaxMeshes; }
    const std::string& Name(int row) const { return names_.at(static_cast<size_t>(row)); }
    bool Shown(int row) const { return shown_.at(static_cast<size_t>(row)); }
    const std::vector<bool>& ShownFlags() const { return shown_; }
    int Id(int row) const { return ids_.at(static_cast<size_t>(row)); }
    // The row of the mesh with the number, or -1 when no mesh in the list has it.
    int RowOf(int id) const;
    // Always names an existing mesh while there is one; the list is empty only while the window starts.
    int16_t CurrentMesh() const { return currentMesh_; }
    const MeshRecord* Current() const;
    bool PlaceCentreArmed() const { return placeCentreArmed_; }
    // The path last loaded or saved; shown nowhere, and no part of what undo puts back.
    const std::string& FileName() const { return fileName_; }
    // The file of the mesh in the row, or null for a mesh never loaded or saved.
    const MeshFile* FileOf(int row) const;

    // Appends an empty, closed, shown mesh and makes it current; false, nothing changed, when the list is
    // full.
    bool CreateMesh(const std::string& name);
    // Makes the mesh in the row current; a row that names no mesh is ignored.
    void SelectMesh(int row);
    void RenameMesh(int row, std::string name);
    void ShowMesh(int row, bool shown);
    // Removes the current mesh. The one that moved into its place becomes current, or the one before it
    // when the last went; the list may be left empty, for the window to start afresh.
    void RemoveCurrentMesh();
    // No meshes at all: the start of the window.
    void RemoveAllMeshes();

    // Place Center: the next press on the canvas moves the current mesh's origin.
    void ArmPlaceCentre() { placeCentreArmed_ = true; }
    // A press on the canvas in the cell (x, y): moves the origin there when Place Center is armed (which
    // the press uses up, whatever it does), or else adds a vertex there. Without a current mesh it does
    // nothing; a full mesh refuses the vertex.
    wright::Refusal PressOnCanvas(float x, float y);
    void ClearLines();
    void DeleteVertex();
    void SetClosed(bool closed);

    // A mesh read whole from path is appended, named after the path, and made current; false when the
    // list is full.
    bool AddLoadedMesh(const std::string& path, const MeshRecord& read);
    // The current mesh was written to path.
    void CurrentMeshSaved(const std::string& path);
    // The mesh in the row takes the vertices its file holds now, read whole (another program changed
    // the file). Its name, box and drawing type are in no file and stay.
    void ReloadMesh(int row, const MeshRecord& read);
    // The file of the mesh with the number no longer holds it (it went, or no longer reads): that mesh,
    // and every other of that file, is measured as a mesh that was never saved.
    void ForgetFileOf(int id);
    // Whether the mesh in the row holds vertices that are in no file: different from what its file holds,
    // or never loaded nor saved and not empty. Names, boxes and the drawing type are in no file.
    bool IsUnsaved(int row) const;
    // The row of the first unsaved mesh, or -1.
    int FirstUnsavedRow() const;
    bool IsModified() const { return FirstUnsavedRow() >= 0; }
    // The numbers of the unsaved meshes in list order.
    std::vector<int> UnsavedIds() const;

    // The document for the undo history, sharing with the snapshot before whatever did not change.
    MeshesSnapshot Snapshot();
    void Restore(const MeshesSnapshot& snapshot);

    // The document as crash recovery keeps it, and a kept one taken up in its place (its meshes are new
    // meshes, each unsaved exactly when it was).
    KeptMeshes Keep();
    void TakeUp(KeptMeshes kept);

private:
    // Every mesh whose file is `path`, removed ones still in the history included, is compared from now
    // on against what that file holds.
    void FileNowHolds(const std::string& path, int id, const MeshRecord& held);
    MeshRecord* CurrentRecord();

    std::vector<MeshRecord> meshes_;
    std::vector<std::string> names_;
    std::vector<bool> shown_;
    std::vector<int> ids_;
    int nextId_ = 1;
    int16_t currentMesh_ = 0;
    bool placeCentreArmed_ = false;
    std::string fileName_;
    std::map<int, MeshFile> files_; // by the mesh's number
    MeshesSnapshot lastSnapshot_;   // the meshes it holds are shared by the next snapshot where unchanged
};

} // namespace outline

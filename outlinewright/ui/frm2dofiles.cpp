// The 2do window's files and unsaved work: Load adds a file as a new mesh, Save writes the current mesh,
// the question before unsaved meshes are closed away, and crash recovery.
#include "frm2do.h"

#include "desktop.h"
#include "filedialog.h"
#include "fileerror.h"
#include "meshfile.h"
#include "meshrecovery.h"

#include <QCheckBox>
#include <QCloseEvent>

namespace outline {

void Frm2do::Command1_Click() {
    if (RefuseWhenListFull())
        return;
    std::optional<wright::FileChoice> choice =
        wright::RunFileDialog(desktop_, this, wright::dialogs::MeshLoad);
    if (!choice)
        return;
    AddMeshFromFile(choice->path);
}

void Frm2do::LoadDropped(const std::vector<std::string>& paths) {
    // One step, so one Ctrl+Z takes back the whole drop. Each file is added as Load adds the file
    // chosen: one that cannot be read says why and adds nothing, and the others still come in.
    auto step = session_.History().Begin("Load");
    for (const std::string& path : paths) {
        if (RefuseWhenListFull())
            return;
        AddMeshFromFile(path);
    }
}

void Frm2do::AddMeshFromFile(const std::string& path) {
    // The whole file is read before a mesh is made: a file that cannot be read adds nothing.
    MeshRecord read;
    try {
        read = ReadMeshFile(path, check2_->isChecked());
    } catch (const wright::FileError& e) {
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return;
    }
    auto step = session_.History().Begin("Load");
    if (!doc_.AddLoadedMesh(path, read))
        return;
    session_.SetPath(path);
    session_.FileNowHolds(path);
    ShowDocument();
}

void Frm2do::Command2_Click() {
    SaveCurrentMesh();
}

bool Frm2do::SaveCurrentMesh() {
    if (!doc_.Current())
        return false;
    const bool saved = session_
                           .SaveThroughDialog(wright::dialogs::MeshSave,
                                              [this](const std::string& path) {
                                                  WriteMeshFile(path, *doc_.Current());
                                                  // The file holds the current mesh now, and every other
                                                  // mesh recorded at that path is measured against it.
                                                  doc_.CurrentMeshSaved(path);
                                              })
                           .has_value();
    if (saved)
        session_.FileNowHolds(doc_.FileName());
    return saved;
}

bool Frm2do::ReloadMesh(int id) {
    const int row = doc_.RowOf(id);
    const MeshFile* file = row >= 0 ? doc_.FileOf(row) : nullptr;
    if (!file)
        return true; // gone from the list meanwhile: nothing of it to read
    MeshRecord read;
    try {
        read = ReadMeshFile(file->Path, check2_->isChecked());
    } catch (const wright::FileError& e) {
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return false;
    }
    doc_.ReloadMesh(row, read);
    return true;
}

void Frm2do::closeEvent(QCloseEvent* event) {
    // Save writes the current mesh alone, so each unsaved mesh is shown while it is asked about, and
    // Discard lets go of the mesh shown: the next one is then asked about.
    wright::UnsavedItems meshes;
    meshes.list = [this] { return doc_.UnsavedIds(); };
    meshes.show = [this](int id) {
        const int row = doc_.RowOf(id);
        if (row >= 0 && row != doc_.CurrentMesh())
            SelectEntry(row);
    };
    meshes.save = [this](int) { return SaveCurrentMesh(); };
    if (!session_.MayClose(meshes)) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- crash recovery and undo ----

Frm2do::MeshSession::Port Frm2do::SessionPort() {
    MeshSession::Port port;
    port.take = [this] { return doc_.Snapshot(); };
    port.restore = [this](const MeshesSnapshot& snapshot) { RestoreSnapshot(snapshot); };
    // Taken here, on the window's thread; the meshes are shared, not copied.
    port.keep = [this] { return [kept = doc_.Keep()] { return MeshesToRecovery(kept); }; };
    port.takeUp = [this](const wright::RecoveryDocument& kept) { return TakeUpKept(kept); };
    port.showTakenUp = [this] { ShowDocument(); };
    // Each mesh has a file of its own: the work is unsaved while any mesh's vertices are in no file.
    port.isModified = [this] { return doc_.IsModified(); };
    // Each mesh is an item of its own for files changed on disk: a mesh whose file another program
    // changed is read again when it is saved, asked about when it is not.
    port.files = [this] {
        std::vector<wright::WatchedFile> files;
        for (int row = 0; row < doc_.MeshCount(); ++row) {
            if (const MeshFile* file = doc_.FileOf(row))
                files.push_back({doc_.Id(row), file->Path});
        }
        return files;
    };
    port.isItemModified = [this](int id) {
        const int row = doc_.RowOf(id);
        return row >= 0 && doc_.IsUnsaved(row);
    };
    port.reload = [this](int id) { return ReloadMesh(id); };
    port.showReloaded = [this] { ShowDocument(); };
    port.filesLost = [this](int id) { doc_.ForgetFileOf(id); };
    return port;
}

bool Frm2do::TakeUpKept(const wright::RecoveryDocument& kept) {
    // Every kept file is read before anything changes: a damaged one leaves the window as it was.
    KeptMeshes meshes;
    try {
        meshes = MeshesFromRecovery(kept, MaxMeshes);
    } catch (const wright::FileError& e) {
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return false;
    }
    doc_.TakeUp(std::move(meshes));
    session_.SetPath(doc_.FileName());
    return true;
}

} // namespace outline

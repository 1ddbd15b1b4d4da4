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

#include <set>

namespace outline {

void Frm2do::Command1_Click() {
    if (RefuseWhenListFull())
        return;
    std::optional<wright::FileChoice> choice =
        wright::RunFileDialog(desktop_, this, wright::dialogs::MeshLoad);
    if (!choice)
        return;
    // The whole file is read before a mesh is made: a file that cannot be read adds nothing.
    MeshRecord read;
    try {
        read = ReadMeshFile(choice->path, check2_->isChecked());
    } catch (const wright::FileError& e) {
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return;
    }
    auto step = history_.Begin("Load");
    if (doc_.AddLoadedMesh(choice->path, read))
        ShowDocument();
}

void Frm2do::Command2_Click() {
    SaveCurrentMesh();
}

bool Frm2do::SaveCurrentMesh() {
    const QString captionBefore = windowTitle();
    std::optional<wright::FileChoice> choice =
        wright::RunFileDialog(desktop_, this, wright::dialogs::MeshSave);
    if (!choice)
        return false;
    const MeshRecord* mesh = doc_.Current();
    if (!mesh)
        return false;
    try {
        WriteMeshFile(choice->path, *mesh);
    } catch (const wright::FileError& e) {
        // A caption naming a file that was not written would read as success.
        setWindowTitle(captionBefore);
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return false;
    }
    doc_.CurrentMeshSaved(choice->path);
    // A save is no step: whether anything is left unsaved is looked at again here.
    recovery_.Check();
    return true;
}

void Frm2do::closeEvent(QCloseEvent* event) {
    // Each mesh with unsaved vertices in turn, shown while the question is asked, as Save saves the
    // current mesh alone; so Discard lets go of the mesh shown, and the next one is asked about.
    std::set<int> discarded;
    for (int row = doc_.FirstUnsavedRow(); row >= 0; row = doc_.FirstUnsavedRow(discarded)) {
        if (row != doc_.CurrentMesh())
            SelectEntry(row);
        const wright::MessageAnswer answer =
            desktop_.ShowMessage(this, wright::SaveChangesQuestion, wright::MessageIcon::Question,
                                 wright::MessageButtons::SaveDiscardCancel);
        if (answer == wright::MessageAnswer::Discard) {
            discarded.insert(doc_.Id(row));
            continue;
        }
        if (answer != wright::MessageAnswer::Save || !SaveCurrentMesh()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // Saved or discarded: nothing is left to recover.
    recovery_.Forget();
}

// ---- crash recovery ----

std::function<wright::RecoveryDocument()> Frm2do::TakeForRecovery() {
    // Taken here, on the window's thread; the meshes are shared, not copied.
    return [kept = doc_.Keep()] { return MeshesToRecovery(kept); };
}

bool Frm2do::OfferRecovery() {
    return recovery_.Offer(desktop_, this,
                           [this](const wright::RecoveryDocument& doc) { return TakeUpRecovered(doc); });
}

bool Frm2do::TakeUpRecovered(const wright::RecoveryDocument& doc) {
    // Every kept file is read before anything changes: a damaged one leaves the window as it was.
    KeptMeshes kept;
    try {
        kept = MeshesFromRecovery(doc, MaxMeshes);
    } catch (const wright::FileError& e) {
        desktop_.ShowMessage(this, e.what(), wright::MessageIcon::Warning);
        return false;
    }
    auto step = history_.Begin("Recover");
    doc_.TakeUp(std::move(kept));
    ShowDocument();
    return true;
}

} // namespace outline

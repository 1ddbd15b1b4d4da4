// The 2do window's mesh list: picking the current mesh, and Rename, New and Remove from its menu.
#include "frm2do.h"

#include "desktop.h"

#include <QListWidget>

namespace outline {

namespace {

const char* NewMeshPrompt = "Enter a name for this mesh";
const char* RenamePrompt = "Enter the new name for this object";
const char* DefaultName = "Untitled";
const char* FullListMessage = "The list already holds 32768 meshes, the most it can hold. No mesh was added.";

} // namespace

void Frm2do::List1_Click() {
    const int row = list1_->currentRow();
    if (row >= 0)
        SelectEntry(row);
}

void Frm2do::SelectEntry(int row) {
    doc_.SelectMesh(row);
    ShowSelection();
    ShowCurrentMesh();
}

bool Frm2do::RefuseWhenListFull() {
    if (!doc_.IsListFull())
        return false;
    desktop_.ShowMessage(this, FullListMessage, wright::MessageIcon::Warning);
    return true;
}

bool Frm2do::CreateMesh(const std::string& name) {
    if (RefuseWhenListFull())
        return false;
    doc_.CreateMesh(name);
    ShowDocument();
    return true;
}

void Frm2do::AskForNewMesh() {
    if (RefuseWhenListFull())
        return;
    const std::string name = desktop_.InputBox(this, NewMeshPrompt, "", DefaultName);
    CreateMesh(name.empty() ? DefaultName : name);
}

void Frm2do::mnuRename_Click() {
    if (!doc_.Current())
        return;
    const int row = doc_.CurrentMesh();
    std::string answer = desktop_.InputBox(this, RenamePrompt, "", doc_.Name(row));
    if (answer.empty())
        return;
    auto step = session_.History().Begin("Rename");
    doc_.RenameMesh(row, std::move(answer));
    // The caption and the drawing stay as they are until the entry is selected again.
    ShowList();
}

void Frm2do::mnuNew_Click() {
    if (RefuseWhenListFull())
        return;
    auto step = session_.History().Begin("New mesh");
    AskForNewMesh();
}

void Frm2do::mnuRemove_Click() {
    if (!doc_.Current())
        return;
    auto step = session_.History().Begin("Remove mesh");
    doc_.RemoveCurrentMesh();
    ShowList();
    if (doc_.MeshCount() == 0) {
        // The list is never left empty: the window starts afresh and asks for a first mesh.
        Form_Load();
    } else {
        // The entry that moved into the removed one's place, or the one before it when the last went.
        ShowCurrentMesh();
    }
}

} // namespace outline

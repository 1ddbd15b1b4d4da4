// Loading and saving whole junk trees.
#include "form1.h"

#include "desktop.h"
#include "filedialog.h"
#include "fileerror.h"
#include "form2.h"
#include "junktree.h"
#include "paths.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <filesystem>

namespace scrap {

Form2* Form1::SaveFolderDialog() {
    if (!form2_)
        form2_ = std::make_unique<Form2>(this);
    return form2_.get();
}

void Form1::cmdLoad_Click() {
    if (loading_)
        return;
    loading_ = true;
    const QString captionBefore = windowTitle();
    auto choice = wright::RunFileDialog(desktop_, this, wright::dialogs::JunkLoad);
    if (!choice) {
        loading_ = false;
        return;
    }
    OpenedName = choice->fileTitle;
    RootName = RootNameFromOpened(OpenedName);
    const QString nameBefore = text1_->text();
    text1_->setText(QString::fromStdString(RootName));
    // The chain is read from the folder the file was chosen in.
    bool taken = LoadJunkTree(wright::FolderOf(choice->path), OpenedName);
    loading_ = false;
    if (!taken) {
        text1_->setText(nameBefore);
        setWindowTitle(captionBefore);
        return;
    }
    SetCaption("Qurzo Junk Editor - " + RootName);
    RenameTree();
    // The root becomes current as it was read: a selection would empty an outline of one vertex.
    doc_.CurrentPiece = 1;
    ShowCurrentPiece();
}

bool Form1::LoadJunkTree(const std::string& folder, const std::string& name) {
    JunkDocument loaded;
    {
        QSignalBlocker block(treeView1_);
        treeView1_->clear();
    }
    items_.assign(1, nullptr);
    // While the files are read and events run between them, the window takes no clicks or keys, so
    // nothing can change the tree half-read; it paints on. It is enabled again before any box shows:
    // a box owned by a disabled window could not be answered.
    setEnabled(false);
    ChainResult result = ReadJunkChain(folder, name, RootName, loaded, [&](int piece) {
        // The tree view fills as the files are read.
        QTreeWidgetItem* item = AddTreeItem(piece, loaded.Nodes[piece]);
        if (piece > 1)
            treeView1_->scrollToItem(item);
        desktop_.ProcessEvents();
    });
    setEnabled(true);
    if (!result.taken) {
        RebuildTreeView();
        ShowCurrentPiece();
        desktop_.ShowMessage(this, result.message, wright::MessageIcon::Critical);
        return false;
    }
    doc_ = std::move(loaded);
    if (!result.message.empty())
        desktop_.ShowMessage(this, result.message, wright::MessageIcon::Information);
    DrawJunkCanvas();
    return true;
}

void Form1::cmdSave_Click() {
    if (loading_)
        return;
    Form2* dialog = SaveFolderDialog();
    dialog->exec();
    if (dialog->CancelledOps)
        return;
    std::string folder = dialog->Folder().toStdString();
    if (folder.empty())
        return;
    if (folder.back() != '/')
        folder += '/';
    SaveJunkTree(folder);
}

bool Form1::SaveJunkTree(const std::string& folder) {
    SavePlan plan = PlanTreeSave(doc_);
    if (!plan.refusal.empty()) {
        ShowError(plan.refusal);
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        ShowError("Cannot save into \"" + folder + "\": the folder does not exist. Nothing was saved.");
        return false;
    }
    for (int i = 1; i <= doc_.NodeCount() && i < static_cast<int>(doc_.Pieces.size()); ++i)
        doc_.Pieces[i].Scale = doc_.Root().Scale;

    std::string rootBase;
    for (const PlannedFile& f : plan.files) {
        std::string path = wright::JoinPath(folder, f.baseName + ".Junk");
        if (f.node == 1) {
            rootBase = f.baseName;
            if (std::filesystem::exists(path, ec) &&
                desktop_.ShowMessage(this, OverwriteQuestion, wright::MessageIcon::None,
                                     wright::MessageButtons::YesNo) != wright::MessageAnswer::Yes)
                return false;
        }
        try {
            WriteJunkFile(path, doc_.Pieces[f.node], f.children, f.nextFile);
        } catch (const wright::FileError& e) {
            ShowError(std::string(e.what()) + "\rNot all Junk files have been saved.");
            return false;
        }
        doc_.Pieces[f.node].Children = f.children;
    }
    if (plan.emptyNameStop) {
        desktop_.ShowMessage(this, EmptyNameMessage, wright::MessageIcon::None);
        return false;
    }
    SetCaption("Qurzo Junk Editor - " + rootBase);
    ShowPieceProperties();
    return true;
}

} // namespace scrap

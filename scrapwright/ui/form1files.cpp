// Loading and saving whole junk trees.
#include "form1.h"

#include "desktop.h"
#include "filedialog.h"
#include "fileerror.h"
#include "form2.h"
#include "junkrecovery.h"
#include "junktree.h"
#include "paths.h"
#include "safefile.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <set>

namespace scrap {

namespace {

// Keeps the user out of a half-read tree while a load lets events run between files: the window is
// disabled (it still paints) for as long as this lives, and gets back its focus afterwards. Nothing
// application-wide is held, so a box shown meanwhile could always be answered.
class WindowHold {
public:
    explicit WindowHold(QWidget* window) : window_(window), focus_(window->focusWidget()) {
        window_->setEnabled(false);
    }
    ~WindowHold() {
        window_->setEnabled(true);
        if (focus_)
            focus_->setFocus();
    }
    WindowHold(const WindowHold&) = delete;
    WindowHold& operator=(const WindowHold&) = delete;

private:
    QWidget* window_;
    QPointer<QWidget> focus_;
};

// The tree view shows the nodes read so far at most once a frame: repainting it after every file
// would cost far more than reading the files.
constexpr int FrameMs = 16;

} // namespace

Form2* Form1::SaveFolderDialog() {
    if (!form2_)
        form2_ = std::make_unique<Form2>(this);
    return form2_.get();
}

void Form1::cmdLoad_Click() {
    ReplaceTree([this] { return LoadWithDialog(); });
}

void Form1::LoadDropped(const std::string& path) {
    // The chain is read from the dropped file's folder, as from the folder a file is chosen in.
    ReplaceTree([this, &path] { return LoadChosen(path, wright::FileTitle(path), windowTitle()); });
}

void Form1::ReplaceTree(const std::function<bool()>& load) {
    if (loading_)
        return;
    // A load replaces the whole tree: unsaved work gets the close question first, and Cancel (or a
    // save that did not go through) leaves everything as it was.
    if (!session_.MayReplace([this] { return SaveWithDialog(); }))
        return;
    bool taken = false;
    {
        // The load is one step; the name box and the caption are the window's, not the tree's.
        auto step = session_.History().Begin("Load");
        taken = load();
    }
    if (taken)
        session_.MarkSaved();
}

bool Form1::LoadWithDialog() {
    loading_ = true;
    const QString captionBefore = windowTitle();
    auto choice = wright::RunFileDialog(desktop_, this, wright::dialogs::JunkLoad);
    if (!choice) {
        loading_ = false;
        return false;
    }
    return LoadChosen(choice->path, choice->fileTitle, captionBefore);
}

bool Form1::ReloadTree() {
    if (chainFiles_.empty())
        return false;
    // The chain is read again from its first file, as a Load of that file reads it.
    const std::string& first = chainFiles_.front();
    return LoadChosen(wright::JoinPath(session_.Path(), first), first, windowTitle());
}

bool Form1::LoadChosen(const std::string& path, const std::string& fileTitle, const QString& captionBefore) {
    loading_ = true; // events run between the files: nothing may load or save meanwhile
    OpenedName = fileTitle;
    RootName = RootNameFromOpened(OpenedName);
    const QString nameBefore = text1_->text();
    text1_->setText(QString::fromStdString(RootName));
    text1_->setCursorPosition(0); // a name wider than the box shows its beginning
    // The chain is read from the folder the file was chosen in.
    bool taken = LoadJunkTree(wright::FolderOf(path), OpenedName);
    loading_ = false;
    if (!taken) {
        text1_->setText(nameBefore);
        setWindowTitle(captionBefore);
        return false;
    }
    session_.SetPath(wright::FolderOf(path));
    SetCaption("Qurzo Junk Editor - " + RootName);
    RenameTree();
    // The root becomes current as it was read: a selection would empty an outline of one vertex.
    (void)doc_.SetCurrentPiece(1);
    ShowCurrentPiece();
    // The tree's folder is the one it was read from: the next save offers it.
    std::error_code ec;
    if (std::filesystem::is_directory(session_.Path(), ec))
        SaveFolderDialog()->SetFolder(QString::fromStdString(session_.Path()));
    return true;
}

bool Form1::LoadJunkTree(const std::string& folder, const std::string& name) {
    JunkDocument loaded;
    {
        QSignalBlocker block(treeView1_);
        treeView1_->clear();
    }
    items_.assign(1, nullptr);
    int shownNodes = 0;
    auto showNodesRead = [&] {
        QTreeWidgetItem* last = nullptr;
        for (int n = shownNodes + 1; n <= loaded.NodeCount(); ++n) {
            last = AddTreeItem(n, loaded.Node(n));
            // Every node read is made visible: its parents open.
            if (QTreeWidgetItem* parent = last->parent())
                parent->setExpanded(true);
        }
        if (last && loaded.NodeCount() > 1)
            treeView1_->scrollToItem(last);
        shownNodes = loaded.NodeCount();
    };
    ChainResult result;
    {
        WindowHold hold(this);
        QElapsedTimer frame;
        frame.start();
        result = ReadJunkChain(folder, name, RootName, loaded, [&](int) {
            if (shownNodes == 0 || frame.hasExpired(FrameMs)) {
                showNodesRead();
                frame.restart();
            }
            desktop_.ProcessEvents();
        });
    }
    // The window takes input again before any box is shown.
    if (!result.taken) {
        RebuildTreeView();
        ShowCurrentPiece();
        desktop_.ShowMessage(this, result.message, wright::MessageIcon::Critical);
        return false;
    }
    showNodesRead();
    doc_ = std::move(loaded);
    emptied_.clear();
    session_.SetPath(folder);
    chainFiles_ = result.files;
    if (!result.message.empty())
        desktop_.ShowMessage(this, result.message, wright::MessageIcon::Information);
    DrawJunkCanvas();
    return true;
}

void Form1::cmdSave_Click() {
    SaveWithDialog();
}

bool Form1::SaveWithDialog() {
    if (loading_)
        return false;
    session_.History().EndEdit();
    // A name no file can carry is refused before the folder is asked for.
    if (SavePlan plan = PlanTreeSave(doc_); !plan.refusal.empty()) {
        ShowError(plan.refusal);
        return false;
    }
    Form2* dialog = SaveFolderDialog();
    dialog->exec();
    if (dialog->CancelledOps)
        return false;
    std::string folder = dialog->Folder().toStdString();
    if (folder.empty())
        return false;
    if (folder.back() != '/')
        folder += '/';
    return SaveJunkTree(folder);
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
    for (int i = 1; i <= doc_.NodeCount(); ++i)
        doc_.Piece(i).Scale = doc_.Root().Scale;

    std::string rootBase;
    for (const PlannedFile& f : plan.files) {
        if (f.node != 1)
            continue;
        rootBase = f.baseName;
        if (std::filesystem::exists(wright::JoinPath(folder, f.baseName + ".Junk"), ec) &&
            desktop_.ShowMessage(this, OverwriteQuestion, wright::MessageIcon::None,
                                 wright::MessageButtons::YesNo) != wright::MessageAnswer::Yes)
            return false;
    }
    try {
        // The files go in place together: a tree on disk is never part old, part new for long.
        WritePlannedFiles(folder, doc_, plan);
    } catch (const wright::PartlySavedError& e) {
        ShowError(std::string(e.what()) + "\rNot all Junk files have been saved.");
        return false;
    } catch (const wright::FileError& e) {
        // Every file is checked and written before the first is put in place.
        ShowError(std::string(e.what()) +
                  "\rNothing was replaced: the Junk files in the folder are as they were.");
        return false;
    }
    for (const PlannedFile& f : plan.files)
        doc_.Piece(f.node).Children = f.children;
    if (plan.emptyNameStop) {
        desktop_.ShowMessage(this, EmptyNameMessage, wright::MessageIcon::None);
        return false;
    }
    OfferToRemoveUnusedFiles(folder, plan);
    chainFiles_.clear();
    for (const PlannedFile& f : plan.files)
        chainFiles_.push_back(f.baseName + ".Junk");
    SetCaption("Qurzo Junk Editor - " + rootBase);
    ShowPieceProperties();
    // The scales and child counts the save put right are what is on disk now.
    session_.SetPath(folder);
    session_.MarkSaved();
    return true;
}

void Form1::OfferToRemoveUnusedFiles(const std::string& folder, const SavePlan& plan) {
    std::error_code ec;
    // Only the folder the former chain lives in holds its files.
    const std::string& former = session_.Path();
    if (former.empty() || chainFiles_.empty() || !std::filesystem::equivalent(former, folder, ec))
        return;
    std::set<std::string> used;
    for (const PlannedFile& f : plan.files)
        used.insert(f.baseName + ".Junk");
    std::vector<std::string> unused;
    for (const std::string& name : chainFiles_) {
        const std::string path = wright::JoinPath(folder, name);
        if (!used.count(name) && std::filesystem::is_regular_file(path, ec) &&
            std::find(unused.begin(), unused.end(), name) == unused.end())
            unused.push_back(name);
    }
    if (unused.empty())
        return;
    std::string question = UnusedFilesQuestion(static_cast<int>(unused.size())) + "\r";
    for (const std::string& name : unused)
        question += "\r" + name;
    if (desktop_.ShowMessage(this, question, wright::MessageIcon::Question, wright::MessageButtons::YesNo) !=
        wright::MessageAnswer::Yes)
        return;
    std::string kept;
    for (const std::string& name : unused)
        if (!desktop_.RemoveFile(wright::JoinPath(folder, name)))
            kept += "\r" + name;
    if (!kept.empty())
        ShowError("These files could not be removed from \"" + folder + "\":" + kept);
}

// ---- crash recovery ----

std::function<wright::RecoveryDocument()> Form1::TakeForKeeping() {
    // The snapshot shares its pieces with the history; the worker reads nothing of the window.
    JunkSnapshot tree = doc_.Snapshot(lastSnapshot_);
    JunkWindowFacts window{text1_->text().toStdString(), RootName,   OpenedName, session_.Path(),
                           windowTitle().toStdString(),  chainFiles_};
    return [tree = std::move(tree), window = std::move(window)] {
        JunkDocument doc;
        doc.Restore(tree);
        return KeepJunkTree(doc, window);
    };
}

bool Form1::TakeUpRecovered(const wright::RecoveryDocument& kept) {
    if (loading_)
        return false;
    RecoveredJunkTree recovered;
    try {
        recovered = TakeUpJunkTree(kept, "recovered work");
    } catch (const wright::FileError& e) {
        ShowError(e.what());
        return false;
    }
    // The session makes this one step, "Recover", so the recovered tree is unsaved and one undo goes
    // back to the tree the window started with; the names and the caption are the window's, as after
    // a load.
    doc_ = std::move(recovered.Doc);
    emptied_.clear();
    DropArming();
    treeName_ = recovered.Window.NameBox;
    text1_->setText(QString::fromStdString(recovered.Window.NameBox));
    text1_->setCursorPosition(0);
    RebuildTreeView();
    ShowCurrentPiece();
    RootName = recovered.Window.RootName;
    OpenedName = recovered.Window.OpenedName;
    session_.SetPath(recovered.Window.Folder);
    chainFiles_ = recovered.Window.Chain;
    if (!recovered.Window.Caption.empty())
        SetCaption(recovered.Window.Caption);
    // The next save offers the folder the tree came from, as it would have before the crash.
    std::error_code ec;
    if (!session_.Path().empty() && std::filesystem::is_directory(session_.Path(), ec))
        SaveFolderDialog()->SetFolder(QString::fromStdString(session_.Path()));
    return true;
}

} // namespace scrap

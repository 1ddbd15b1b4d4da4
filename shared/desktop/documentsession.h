#pragma once
// One document's life in one window: its undo history, whether it is modified, its path, keeping it
// against a crash and offering it back, the question before unsaved work is closed or replaced, and a
// save through a dialog that puts the caption back unless the write went through. The window hands it
// what only the window knows (a Port); the orders (end a box edit, ask, save or discard, forget the kept
// entry, close; offer, take up, record, show) are written here once for every editor.
#include "crashrecovery.h"
#include "desktop.h"
#include "diskwatch.h"
#include "filedialogs.h"
#include "recoveryfolder.h"
#include "undohistory.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace wright {

// What a window puts under the close question when its document is more than one item (the 2do window's
// meshes, each saved to a file of its own). Ids are the window's own and stay valid while it asks.
struct UnsavedItems {
    // The items that are unsaved now, in the order they are asked about.
    std::function<std::vector<int>()> list;
    // Shows the item, so the user sees what the question is about.
    std::function<void(int)> show;
    // Saves the item shown, dialogs and checks included; false when that save did not go through.
    std::function<bool(int)> save;
};

// The close question, written once: for each unsaved item in turn, shown, "Save changes before
// closing?" with Save, Discard and Cancel. Discard lets that item go and asks about the next; Save must
// go through to go on; Cancel (and Escape) stop. True when every unsaved item was saved or discarded.
bool AskAboutUnsavedWork(Desktop& desktop, QWidget* window, const UnsavedItems& items);

// The same for a document that is one item.
bool AskAboutUnsavedWork(Desktop& desktop, QWidget* window, bool modified, const std::function<bool()>& save);

// Runs the save dialog of `row` and hands the chosen path to `write`, which throws FileError when it
// cannot write. A cancel shows the row's message; a failed write puts the caption the dialog set back
// (a caption naming a file that was not written would read as success) and shows the reason. The
// choice, its path with the row's extension, only when the write went through.
std::optional<FileChoice> SaveThroughDialog(Desktop& desktop, QWidget* window, const FileDialogRow& row,
                                            const std::function<void(const std::string&)>& write);

// "<file> was changed on disk. Reload it and lose your changes?", the file named as the editors' other
// messages name files.
std::string ChangedOnDiskQuestion(const std::string& path);

// Whether a window may take a change on disk now: no box or dialog is open, and the window takes input
// (a junk chain being read holds it).
bool MayTakeDiskChange(QWidget* window);

template <class Snapshot> class DocumentSession {
public:
    struct Port {
        // The document as it stands, and putting one back and showing it (undo and redo).
        std::function<Snapshot()> take;
        std::function<void(const Snapshot&)> restore;
        // On the window's thread: the work that turns what it holds into a kept entry, run on a worker.
        std::function<std::function<RecoveryDocument()>()> keep;
        // Reads a kept entry into the document as a load reads a file, as strictly; false, with the
        // window's own message shown and nothing changed, when it refuses the entry. It runs inside the
        // step "Recover"; it should not let events run (showTakenUp is the place for a render).
        std::function<bool(const RecoveryDocument&)> takeUp;
        // Optional: shows the document taken up as a load shows it, once the entry is this window's.
        std::function<void()> showTakenUp;
        // Optional: whether there is unsaved work, for a window whose items have files of their own;
        // the undo history's clean state when not given.
        std::function<bool()> isModified;

        // Files changed on disk: without reload, nothing is watched.
        // Optional: reads the item's files again as its Load reads them, inside the step "Reload"; false,
        // with the Load's message shown and nothing changed, when they do not read. Like takeUp it should
        // not let events run where its window can be used meanwhile.
        std::function<bool(int item)> reload;
        // Optional: shows what was reloaded as a load shows it, once the step is taken.
        std::function<void()> showReloaded;
        // Optional: the files each item of the document was last loaded from or saved to. When not given
        // the document is one item (0) and its file is the path at the last load or save (MarkSaved).
        std::function<std::vector<WatchedFile>()> files;
        // Optional: whether one item holds unsaved changes, for a window whose items have files of their
        // own (then an own load or save tells the session which file it read or wrote: FileNowHolds).
        std::function<bool(int item)> isItemModified;
        // Optional: the item's files no longer hold it (gone, or not readable as they are now); it must
        // count as unsaved from now on. The whole document is made unsaved when not given.
        std::function<void(int item)> filesLost;
        // Optional: true while the window cannot take a reload (a run that must end first).
        std::function<bool()> busy;
    };

    DocumentSession(Desktop& desktop, QWidget* window, Port port)
        : desktop_(desktop), window_(window), port_(std::move(port)), history_(port_.take, port_.restore),
          recovery_(
              history_.Stack(), [this] { return IsModified(); }, port_.keep) {
        if (port_.reload)
            disk_ = std::make_unique<DiskWatch>(DiskWatch::Port{
                [this] { return WatchedFiles(); },
                [this](int item) {
                    // Typing not yet a step is unsaved work too.
                    history_.EndEdit();
                    return port_.isItemModified ? port_.isItemModified(item) : IsModified();
                },
                [this] { return MayTakeDiskChange(window_) && !(port_.busy && port_.busy()); },
                [this](const std::vector<DiskChange>& changes) { TakeDiskChanges(changes); }});
        if (disk_ && port_.files)
            QObject::connect(&history_.Stack(), &QUndoStack::indexChanged, disk_.get(),
                             [this] { disk_->Watch(); });
    }

    DocumentSession(const DocumentSession&) = delete;
    DocumentSession& operator=(const DocumentSession&) = delete;

    UndoHistory<Snapshot>& History() { return history_; }
    const UndoHistory<Snapshot>& History() const { return history_; }
    CrashRecovery& Recovery() { return recovery_; }

    bool IsModified() const { return port_.isModified ? port_.isModified() : history_.IsModified(); }
    void Undo() { history_.Undo(); }
    void Redo() { history_.Redo(); }
    // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z in the window; once its boxes are made.
    void InstallKeys() {
        InstallUndoKeys(
            window_, [this] { Undo(); }, [this] { Redo(); });
    }

    // The file the document was last loaded from or saved to; empty for none. Undo leaves it alone.
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    // The document as it stands is what its file holds (after a load or a save): the kept entry goes,
    // and its files are watched from what they hold now (a window whose items have files of their own
    // says which with FileNowHolds).
    void MarkSaved() {
        history_.MarkSaved();
        recovery_.Check();
        if (disk_ && !port_.isItemModified) {
            watchedPath_ = path_;
            disk_->Watch();
            disk_->SettleAll();
        }
    }

    // The window read or wrote path for one of its items: it is watched from what it holds now.
    void FileNowHolds(const std::string& path) {
        if (!disk_)
            return;
        disk_->Watch();
        disk_->Settle({path});
    }
    // The files of the document are watched as they are (after Recover, which reads none of them).
    void WatchFiles() {
        if (!disk_)
            return;
        watchedPath_ = path_;
        disk_->Watch();
    }
    // Null when the window reloads nothing.
    DiskWatch* Disk() { return disk_.get(); }

    // At start: work a killed editor left is offered; Recover takes it up as one step, "Recover",
    // unsaved, and shows it. False when nothing was taken up.
    bool OfferRecovery() {
        const bool taken = recovery_.Offer(desktop_, window_, [this](const RecoveryDocument& kept) {
            // One step however the window takes it up (a step it begins itself is part of this one);
            // a refused entry changed nothing and so records none.
            auto step = history_.Begin("Recover");
            return port_.takeUp(kept);
        });
        if (taken && port_.showTakenUp)
            port_.showTakenUp();
        if (taken)
            WatchFiles();
        return taken;
    }

    // Before a command replaces the whole document (Load, New, Open): unsaved work is asked about as
    // closing asks. True when the command may go on; Cancel, or a save that did not go through, leave
    // everything as it was.
    bool MayReplace(const std::function<bool()>& save) {
        history_.EndEdit();
        return AskAboutUnsavedWork(desktop_, window_, IsModified(), save);
    }

    // The window is about to close: true when it may (nothing unsaved, Discard, or Save went through);
    // the kept entry then goes, as nothing is left to recover.
    bool MayClose(const std::function<bool()>& save) {
        history_.EndEdit();
        return Closed(AskAboutUnsavedWork(desktop_, window_, IsModified(), save));
    }
    // The same, asking about each unsaved item in turn.
    bool MayClose(const UnsavedItems& items) {
        history_.EndEdit();
        return Closed(AskAboutUnsavedWork(desktop_, window_, items));
    }

    // Save through the dialog of `row`: on success the chosen path is the document's and it is saved.
    std::optional<FileChoice> SaveThroughDialog(const FileDialogRow& row,
                                                const std::function<void(const std::string&)>& write) {
        history_.EndEdit();
        std::optional<FileChoice> choice = wright::SaveThroughDialog(desktop_, window_, row, write);
        if (choice) {
            path_ = choice->path;
            MarkSaved();
        }
        return choice;
    }

private:
    std::vector<WatchedFile> WatchedFiles() const {
        if (port_.files)
            return port_.files();
        if (watchedPath_.empty())
            return {};
        return {WatchedFile{0, watchedPath_}};
    }

    // Reloads at once what holds no unsaved work, asks once per changed file about what does, and makes
    // every reload of one look one step, "Reload".
    void TakeDiskChanges(const std::vector<DiskChange>& changes) {
        std::vector<int> reload;
        std::vector<std::pair<std::string, bool>> asked; // file, answered Yes
        for (const DiskChange& change : changes) {
            if (change.action == DiskAction::Reload) {
                reload.push_back(change.item);
            } else if (change.action == DiskAction::Ask) {
                auto answered = std::find_if(asked.begin(), asked.end(),
                                             [&](const auto& a) { return a.first == change.file; });
                if (answered == asked.end()) {
                    const bool yes = desktop_.ShowMessage(window_, ChangedOnDiskQuestion(change.file),
                                                          MessageIcon::Question,
                                                          MessageButtons::YesNo) == MessageAnswer::Yes;
                    answered = asked.insert(asked.end(), {change.file, yes});
                }
                if (answered->second)
                    reload.push_back(change.item);
                else if (!port_.isItemModified)
                    // The file holds another document now: undoing back to the one it held is no
                    // longer the saved state.
                    history_.MarkUnsaved();
            }
        }
        if (reload.empty())
            return;
        std::vector<int> lost;
        bool reloaded = false;
        {
            auto step = history_.Begin("Reload");
            for (int item : reload) {
                const std::vector<std::string> files = disk_->FilesOf(item);
                if (port_.reload(item)) {
                    reloaded = true;
                    if (port_.isItemModified)
                        disk_->Settle(files);
                } else {
                    lost.push_back(item);
                }
            }
            // Inside the step: the document is clean as the step ends.
            if (reloaded && !port_.isItemModified)
                MarkSaved();
        }
        for (int item : lost) {
            // No file holds the document any more: it must not close unasked.
            if (port_.filesLost)
                port_.filesLost(item);
            else
                history_.MarkUnsaved();
        }
        if (reloaded && port_.showReloaded)
            port_.showReloaded();
    }

    bool Closed(bool mayClose) {
        if (mayClose)
            recovery_.Forget();
        return mayClose;
    }

    Desktop& desktop_;
    QWidget* window_;
    Port port_;
    std::string path_;
    std::string watchedPath_; // the path at the last load or save, for a document of one file
    UndoHistory<Snapshot> history_;
    CrashRecovery recovery_; // after the history: it watches the history's stack
    std::unique_ptr<DiskWatch> disk_;
};

} // namespace wright

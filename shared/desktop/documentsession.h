#pragma once
// One document's life in one window: its undo history, whether it is modified, its path, keeping it
// against a crash and offering it back, the question before unsaved work is closed or replaced, and a
// save through a dialog that puts the caption back unless the write went through. The window hands it
// what only the window knows (a Port); the orders (end a box edit, ask, save or discard, forget the kept
// entry, close; offer, take up, record, show) are written here once for every editor.
#include "crashrecovery.h"
#include "desktop.h"
#include "filedialogs.h"
#include "recoveryfolder.h"
#include "undohistory.h"

#include <QString>

#include <functional>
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
    };

    DocumentSession(Desktop& desktop, QWidget* window, Port port)
        : desktop_(desktop), window_(window), port_(std::move(port)), history_(port_.take, port_.restore),
          recovery_(
              history_.Stack(), [this] { return IsModified(); }, port_.keep) {}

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

    // The document as it stands is what its file holds (after a load or a save): the kept entry goes.
    void MarkSaved() {
        history_.MarkSaved();
        recovery_.Check();
    }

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
    bool Closed(bool mayClose) {
        if (mayClose)
            recovery_.Forget();
        return mayClose;
    }

    Desktop& desktop_;
    QWidget* window_;
    Port port_;
    std::string path_;
    UndoHistory<Snapshot> history_;
    CrashRecovery recovery_; // after the history: it watches the history's stack
};

} // namespace wright

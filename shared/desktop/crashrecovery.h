#pragma once
// Keeps a window's unsaved work against a crash: about 2 s after the last change, and at least every
// 10 s while changes go on, the whole document is written to an entry of its own under the user's state
// folder (QStandardPaths::AppLocalDataLocation, folder "recovery", made readable by the user alone).
// The window hands over a snapshot; turning it into files and writing them happens on a worker thread,
// off the user's way. A save, a clean close or undo back to the saved state removes the
// entry. An editor that starts and finds an entry nobody holds (its editor was killed or crashed)
// offers it once: "Recover unsaved work from <time>?".
//
// Each entry is held by a lock file while its editor runs, so a second editor of the same program
// never offers, nor removes, the work of one still running.
//
// The folder holds only what editors made there: anything else in it (a link, a pipe, a lock that is
// not a small regular file) is left alone, never opened, followed nor offered. An entry none of whose
// generations can be read is moved aside, and the user is told once where it went. When work cannot be
// kept (a full disk, no state folder), the user is told once, in a box.
#include "recoveryfolder.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLockFile;
class QThreadPool;
class QUndoStack;

namespace wright {

class Desktop;

class CrashRecovery : public QObject {
public:
    // Called on the window's thread; returns the work that turns the snapshot it holds into the
    // editor's files, which then runs on the worker (so it may only read what it holds).
    using Take = std::function<std::function<RecoveryDocument()>()>;

    // stack: the window's undo history; any step, undo or redo may change whether there is unsaved
    // work. isModified: whether the document differs from its file (typing in a box not yet taken as a
    // step counts, when the window keeps it).
    CrashRecovery(QUndoStack& stack, std::function<bool()> isModified, Take take, QObject* parent = nullptr);
    // Waits for a keeping under way. Leaves the entry where it is: only a clean close removes it.
    ~CrashRecovery() override;

    // After anything that may have changed the work besides an undo step (a save, a load that is no
    // step, typing in a box): keeps the work soon, or removes the entry when there is none.
    void Check();
    // The window closes cleanly (saved or discarded): the entry goes.
    void Forget();

    // At start, after the window's own start-up: the newest entry of this program that no running
    // editor holds is offered once. Recover hands it to takeUp, which loads it as unsaved work and
    // says whether it could (showing its own message when not); the entry then becomes this window's
    // own until it is saved or closed. Discard removes it; Escape decides nothing (it is offered again
    // next time). False when nothing was taken up. Entries that cannot be read at all are moved aside
    // first, with one message saying where. From then on, failures to keep are told through desktop.
    bool Offer(Desktop& desktop, QWidget* owner, const std::function<bool(const RecoveryDocument&)>& takeUp);
    // Where failures to keep the work are told (once, in a box); Offer sets it too.
    void TellFailuresTo(Desktop& desktop, QWidget* owner);

    // The text of the question for an entry kept at keptAt (seconds since 1970, UTC).
    static QString Question(int64_t keptAt);
    // Where this program's entries are: <AppLocalDataLocation>/recovery.
    static QString Folder();
    // Where entries that cannot be read are moved: <AppLocalDataLocation>/recovery-damaged.
    static QString AsideFolder();
    // This window's entry folder; empty until the first keeping or an entry taken up.
    QString EntryFolder() const;
    // Waits until every keeping and removal asked for so far is done (for tests and the close).
    void WaitForWorker();
    // Whether a keeping waits for its time: the work as it stands is not kept yet.
    bool KeepingPending() const { return timer_.isActive(); }

    // How long after the last change the work is kept, and the longest a change waits to be kept while
    // changes go on (2 s and 10 s); tests shorten them.
    static void SetTimingForTests(int quietMs, int longestWaitMs);

private:
    void Schedule();
    void KeepNow();
    bool EnsureEntry();
    void TellCannotKeep(const std::string& why);

    std::function<bool()> isModified_;
    Take take_;
    QTimer timer_;
    std::unique_ptr<QThreadPool> worker_;
    std::unique_ptr<QLockFile> lock_;
    QString id_;
    bool entryKept_ = false;     // this window's work is in its entry (kept, or taken up from one)
    qint64 waitingSinceMs_ = -1; // monotonic clock of the first change not yet kept; -1 for none
    Desktop* desktop_ = nullptr;
    QPointer<QWidget> owner_;
    bool toldCannotKeep_ = false;
};

} // namespace wright

#pragma once
// Keeps a window's unsaved work against a crash: a few seconds after the document first differs from
// its file, and then at most once a minute while it goes on changing, the whole document is written
// to an entry of its own under the user's state folder (QStandardPaths::AppLocalDataLocation, folder
// "recovery"). The window hands over a snapshot; turning it into files and writing them happens on a
// worker thread, off the user's way. A save, a clean close or undo back to the saved state removes the
// entry. An editor that starts and finds an entry nobody holds (its editor was killed or crashed)
// offers it once: "Recover unsaved work from <time>?".
//
// Each entry is held by a lock file while its editor runs, so a second editor of the same program
// never offers, nor removes, the work of one still running.
#include "recoveryfolder.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QLockFile;
class QThreadPool;
class QUndoStack;
class QWidget;

namespace wright {

class Desktop;

class CrashRecovery : public QObject {
public:
    // Called on the window's thread; returns the work that turns the snapshot it holds into the
    // editor's files, which then runs on the worker (so it may only read what it holds).
    using Take = std::function<std::function<RecoveryDocument()>()>;

    // stack: the window's undo history; any step, undo or redo may change whether there is unsaved
    // work. isModified: whether the document differs from its file.
    CrashRecovery(QUndoStack& stack, std::function<bool()> isModified, Take take, QObject* parent = nullptr);
    // Waits for a keeping under way. Leaves the entry where it is: only a clean close removes it.
    ~CrashRecovery() override;

    // After anything that may have changed whether there is unsaved work besides an undo step
    // (a save, a load that is no step): keeps the work soon, or removes the entry when there is none.
    void Check();
    // The window closes cleanly (saved or discarded): the entry goes.
    void Forget();

    // At start, after the window's own start-up: the newest entry of this program that no running
    // editor holds is offered once. Recover hands it to takeUp, which loads it as unsaved work and
    // says whether it could (showing its own message when not); the entry then becomes this window's
    // own until it is saved or closed. Discard removes it; Escape decides nothing (it is offered again
    // next time). False when nothing was taken up.
    bool Offer(Desktop& desktop, QWidget* owner, const std::function<bool(const RecoveryDocument&)>& takeUp);

    // The text of the question for an entry kept at keptAt (seconds since 1970, UTC).
    static QString Question(int64_t keptAt);
    // Where this program's entries are: <AppLocalDataLocation>/recovery.
    static QString Folder();
    // This window's entry folder; empty until the first keeping or an entry taken up.
    QString EntryFolder() const;
    // Waits until every keeping and removal asked for so far is done (for tests and the close).
    void WaitForWorker();
    // Whether a keeping waits for its time: the work as it stands is not kept yet.
    bool KeepingPending() const { return timer_.isActive(); }

    // How long after the first unsaved change the work is first kept, and the least time between two
    // keepings after that (3 s and 60 s); tests shorten them.
    static void SetTimingForTests(int firstDelayMs, int periodMs);

private:
    void Schedule();
    void KeepNow();
    bool EnsureEntry();

    std::function<bool()> isModified_;
    Take take_;
    QTimer timer_;
    std::unique_ptr<QThreadPool> worker_;
    std::unique_ptr<QLockFile> lock_;
    QString id_;
    bool entryKept_ = false; // this window's work is in its entry (kept, or taken up from one)
    qint64 lastKeptMs_ = 0;  // monotonic clock of the last keeping
};

} // namespace wright

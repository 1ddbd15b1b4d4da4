#include "crashrecovery.h"

#include "desktop.h"
#include "fileerror.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sys/stat.h>

namespace wright {

namespace {

int g_quietMs = 2000;
int g_longestWaitMs = 10000;

qint64 MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A lock that counts as held only while the editor holding it runs, however long ago it was taken.
// Only a lock file an editor could have made is opened: a pipe would block the start for ever, a link
// would be followed, a huge file read whole; any of those holds its entry for good, untouched.
std::unique_ptr<QLockFile> TryLock(const QString& path) {
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &info) == 0 && (!S_ISREG(info.st_mode) || info.st_size > 4096))
        return nullptr;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

CrashRecovery::CrashRecovery(QUndoStack& stack, std::function<bool()> isModified, Take take, QObject* parent)
    : QObject(parent), isModified_(std::move(isModified)), take_(std::move(take)),
      worker_(std::make_unique<QThreadPool>()) {
    worker_->setMaxThreadCount(1); // keepings and removals happen in the order asked
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { KeepNow(); });
    connect(&stack, &QUndoStack::indexChanged, this, [this] { Check(); });
    connect(&stack, &QUndoStack::cleanChanged, this, [this] { Check(); });
}

CrashRecovery::~CrashRecovery() {
    timer_.stop();
    worker_->waitForDone();
}

void CrashRecovery::SetTimingForTests(int quietMs, int longestWaitMs) {
    g_quietMs = quietMs;
    g_longestWaitMs = longestWaitMs;
}

QString CrashRecovery::Folder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return base.isEmpty() ? QString() : base + "/recovery";
}

QString CrashRecovery::AsideFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return base.isEmpty() ? QString() : base + "/recovery-damaged";
}

QString CrashRecovery::EntryFolder() const {
    return id_.isEmpty() ? QString() : Folder() + "/" + id_;
}

QString CrashRecovery::Question(int64_t keptAt) {
    const QDateTime when = QDateTime::fromSecsSinceEpoch(keptAt).toLocalTime();
    return "Recover unsaved work from " + QLocale().toString(when, QLocale::ShortFormat) + "?";
}

void CrashRecovery::WaitForWorker() {
    worker_->waitForDone();
}

void CrashRecovery::Check() {
    if (isModified_())
        Schedule();
    else
        Forget();
}

void CrashRecovery::Schedule() {
    // Kept once the changes pause, and while they go on, never later than the longest wait after the
    // first one not yet kept.
    const qint64 now = MonotonicMs();
    if (waitingSinceMs_ < 0)
        waitingSinceMs_ = now;
    const qint64 deadline = waitingSinceMs_ + g_longestWaitMs;
    timer_.start(static_cast<int>(std::clamp<qint64>(deadline - now, 0, g_quietMs)));
}

void CrashRecovery::KeepNow() {
    waitingSinceMs_ = -1;
    if (!isModified_()) {
        Forget();
        return;
    }
    if (!EnsureEntry())
        return;
    std::function<RecoveryDocument()> work = take_();
    const int64_t keptAt = static_cast<int64_t>(std::time(nullptr));
    const std::string entry = EntryFolder().toStdString();
    worker_->start([this, work = std::move(work), keptAt, entry] {
        try {
            RecoveryDocument doc = work();
            doc.keptAt = keptAt;
            WriteRecoveryEntry(entry, doc);
        } catch (const std::exception& e) {
            // The next keeping tries again; the user hears of it once. (The window waits for the
            // worker before it goes, so this is still there; a message queued then is dropped.)
            const std::string why = e.what();
            QMetaObject::invokeMethod(this, [this, why] { TellCannotKeep(why); }, Qt::QueuedConnection);
        }
    });
    entryKept_ = true;
}

void CrashRecovery::TellFailuresTo(Desktop& desktop, QWidget* owner) {
    desktop_ = &desktop;
    owner_ = owner;
}

void CrashRecovery::TellCannotKeep(const std::string& why) {
    qWarning("Unsaved work could not be kept for recovery: %s", why.c_str());
    if (toldCannotKeep_ || !desktop_)
        return;
    toldCannotKeep_ = true;
    desktop_->ShowMessage(owner_,
                          "Unsaved work cannot be kept against a crash: a crash now would lose it.\r" + why +
                              "\rSave your work to keep it safe.",
                          MessageIcon::Warning);
}

void CrashRecovery::Forget() {
    timer_.stop();
    waitingSinceMs_ = -1;
    if (!entryKept_)
        return;
    entryKept_ = false;
    const std::string entry = EntryFolder().toStdString();
    worker_->start([entry] { RemoveRecoveryEntry(entry); });
}

bool CrashRecovery::EnsureEntry() {
    if (!id_.isEmpty())
        return true;
    const QString folder = Folder();
    if (folder.isEmpty()) {
        TellCannotKeep("There is no folder for it.");
        return false;
    }
    try {
        MakeRecoveryFolder(folder.toStdString());
    } catch (const FileError& e) {
        TellCannotKeep(e.what());
        return false;
    }
    const QString id = QString::number(QDateTime::currentMSecsSinceEpoch()) + "-" +
                       QString::number(QCoreApplication::applicationPid());
    lock_ = TryLock(folder + "/" + id + ".lock");
    if (!lock_) {
        TellCannotKeep("no lock file can be made in \"" + folder.toStdString() + "\".");
        return false;
    }
    id_ = id;
    return true;
}

bool CrashRecovery::Offer(Desktop& desktop, QWidget* owner,
                          const std::function<bool(const RecoveryDocument&)>& takeUp) {
    TellFailuresTo(desktop, owner);
    const QString folder = Folder();
    if (folder.isEmpty())
        return false;
    const std::string folderPath = folder.toStdString();

    // Every entry no running editor holds; the newest is offered, the others wait for another start.
    struct Found {
        QString id;
        std::unique_ptr<QLockFile> lock;
        RecoveryDocument doc;
    };
    std::optional<Found> newest;
    const RecoveryFolderListing listing = ListRecoveryFolder(folderPath);
    // A lock whose editor ended before it made its entry holds nothing: taking it clears it away.
    for (const std::string& lockName : listing.locks) {
        const QString id = QString::fromStdString(lockName).chopped(5);
        if (id != id_ && !std::binary_search(listing.entries.begin(), listing.entries.end(), id.toStdString()))
            TryLock(folder + "/" + QString::fromStdString(lockName));
    }
    std::vector<std::string> movedAside;
    std::string whyDamaged;
    for (const std::string& name : listing.entries) {
        const QString id = QString::fromStdString(name);
        if (id == id_)
            continue;
        std::unique_ptr<QLockFile> lock = TryLock(folder + "/" + id + ".lock");
        if (!lock)
            continue; // its editor is running, or its lock is none an editor made: not ours to touch
        const std::string entry = folderPath + "/" + name;
        try {
            RecoveryDocument doc = ReadRecoveryEntry(entry);
            if (!newest || doc.keptAt >= newest->doc.keptAt)
                newest = Found{id, std::move(lock), std::move(doc)};
        } catch (const FileError& e) {
            if (!RecoveryEntryHoldsAnything(entry)) {
                // Its editor ended before it kept anything whole.
                RemoveRecoveryEntry(entry);
                continue;
            }
            // Nothing in it reads: out of the way, kept for whoever wants to look, said once.
            try {
                movedAside.push_back(MoveRecoveryEntryAside(entry, AsideFolder().toStdString()));
                if (whyDamaged.empty())
                    whyDamaged = e.what();
            } catch (const FileError& moving) {
                qWarning("A recovery entry cannot be read (%s) nor moved aside: %s", e.what(), moving.what());
            }
        }
    }
    if (!movedAside.empty()) {
        const std::string where = movedAside.size() == 1 ? "\"" + movedAside.front() + "\""
                                                         : "the folder \"" + AsideFolder().toStdString() + "\"";
        desktop.ShowMessage(owner,
                            "Unsaved work kept by an earlier run cannot be read. It was moved out of the way, to " +
                                where + ".\r" + whyDamaged,
                            MessageIcon::Warning);
    }
    if (!newest)
        return false;

    const std::string entry = folderPath + "/" + newest->id.toStdString();
    switch (desktop.ShowMessage(owner, Question(newest->doc.keptAt).toStdString(), MessageIcon::Question,
                                MessageButtons::RecoverDiscard)) {
    case MessageAnswer::Recover:
        if (!takeUp(newest->doc))
            return false; // the entry stays for another try
        // The work is this window's now: its next keeping replaces the entry, its save removes it.
        if (!id_.isEmpty()) {
            worker_->waitForDone();
            RemoveRecoveryEntry(EntryFolder().toStdString());
        }
        // Its own lock goes (a lock file is removed as its QLockFile goes) for the one it takes over.
        id_ = newest->id;
        lock_ = std::move(newest->lock);
        entryKept_ = true;
        Check();
        return true;
    case MessageAnswer::Discard:
        RemoveRecoveryEntry(entry);
        return false;
    default:
        return false;
    }
}

} // namespace wright

#include "crashrecovery.h"

#include "desktop.h"
#include "fileerror.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace wright {

namespace {

int g_firstDelayMs = 3000;
int g_periodMs = 60000;

qint64 MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A lock that counts as held only while the editor holding it runs, however long ago it was taken.
std::unique_ptr<QLockFile> TryLock(const QString& path) {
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

void CrashRecovery::SetTimingForTests(int firstDelayMs, int periodMs) {
    g_firstDelayMs = firstDelayMs;
    g_periodMs = periodMs;
}

QString CrashRecovery::Folder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return base.isEmpty() ? QString() : base + "/recovery";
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
    if (timer_.isActive())
        return;
    int delay = g_firstDelayMs;
    if (entryKept_) {
        const qint64 since = MonotonicMs() - lastKeptMs_;
        delay = static_cast<int>(std::clamp<qint64>(g_periodMs - since, g_firstDelayMs, g_periodMs));
    }
    timer_.start(delay);
}

void CrashRecovery::KeepNow() {
    if (!isModified_()) {
        Forget();
        return;
    }
    if (!EnsureEntry())
        return;
    std::function<RecoveryDocument()> work = take_();
    const int64_t keptAt = static_cast<int64_t>(std::time(nullptr));
    const std::string entry = EntryFolder().toStdString();
    worker_->start([work = std::move(work), keptAt, entry] {
        try {
            RecoveryDocument doc = work();
            doc.keptAt = keptAt;
            WriteRecoveryEntry(entry, doc);
        } catch (const std::exception& e) {
            // Nothing the user could do about it now; the next keeping tries again.
            qWarning("Unsaved work could not be kept for recovery: %s", e.what());
        }
    });
    entryKept_ = true;
    lastKeptMs_ = MonotonicMs();
}

void CrashRecovery::Forget() {
    timer_.stop();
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
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        qWarning("Unsaved work cannot be kept for recovery: no folder can be made for it.");
        return false;
    }
    const QString id = QString::number(QDateTime::currentMSecsSinceEpoch()) + "-" +
                       QString::number(QCoreApplication::applicationPid());
    lock_ = TryLock(folder + "/" + id + ".lock");
    if (!lock_)
        return false;
    id_ = id;
    return true;
}

bool CrashRecovery::Offer(Desktop& desktop, QWidget* owner,
                          const std::function<bool(const RecoveryDocument&)>& takeUp) {
    const QString folder = Folder();
    if (folder.isEmpty())
        return false;

    // Every entry no running editor holds; the newest is offered, the others wait for another start.
    struct Found {
        QString id;
        std::unique_ptr<QLockFile> lock;
        RecoveryDocument doc;
    };
    std::optional<Found> newest;
    // A lock whose editor ended before it made its entry holds nothing: taking it clears it away.
    const QDir recoveryFolder(folder);
    for (const QString& lockName : recoveryFolder.entryList({"*.lock"}, QDir::Files)) {
        const QString id = lockName.chopped(5);
        if (id != id_ && !recoveryFolder.exists(id))
            TryLock(folder + "/" + lockName);
    }
    const QStringList ids = recoveryFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& id : ids) {
        if (id == id_)
            continue;
        std::unique_ptr<QLockFile> lock = TryLock(folder + "/" + id + ".lock");
        if (!lock)
            continue; // its editor is running
        const std::string entry = (folder + "/" + id).toStdString();
        if (!HasRecoveryEntry(entry)) {
            // Its editor ended before it kept anything whole.
            RemoveRecoveryEntry(entry);
            continue;
        }
        try {
            RecoveryDocument doc = ReadRecoveryEntry(entry);
            if (!newest || doc.keptAt >= newest->doc.keptAt)
                newest = Found{id, std::move(lock), std::move(doc)};
        } catch (const FileError& e) {
            qWarning("A recovery entry cannot be read: %s", e.what());
        }
    }
    if (!newest)
        return false;

    const std::string entry = (folder + "/" + newest->id).toStdString();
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

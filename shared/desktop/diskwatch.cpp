#include "diskwatch.h"

#include "paths.h"

#include <QFileInfo>
#include <QStringList>

#include <set>

namespace wright {

DiskWatch::DiskWatch(Port port) : port_(std::move(port)) {
    quiet_.setSingleShot(true);
    connect(&quiet_, &QTimer::timeout, this, [this] { LookNow(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Signalled(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Signalled(); });
}

void DiskWatch::Watch() {
    if (changes_.Watch(port_.files()))
        Arm();
}

void DiskWatch::Settle(const std::vector<std::string>& paths) {
    changes_.Settle(paths);
    Arm();
}

void DiskWatch::SettleAll() {
    changes_.SettleAll();
    Arm();
}

void DiskWatch::Arm() {
    // A path's watch follows the file it was set on, which a rename over the path has replaced: every
    // path is set afresh on the file there now.
    QStringList files;
    std::set<QString> folders;
    for (const std::string& path : changes_.Paths()) {
        const QString folder = QString::fromStdString(FolderOf(path));
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            folders.insert(folder);
        // One that is not there cannot be watched: its folder shows it coming back.
        if (QFileInfo::exists(QString::fromStdString(path)))
            files << QString::fromStdString(path);
    }
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    QStringList dropFolders;
    for (const QString& folder : watcher_.directories()) {
        if (!folders.count(folder))
            dropFolders << folder;
    }
    if (!dropFolders.isEmpty())
        watcher_.removePaths(dropFolders);
    QStringList addFolders;
    const QStringList watchedFolders = watcher_.directories();
    for (const QString& folder : folders) {
        if (!watchedFolders.contains(folder))
            addFolders << folder;
    }
    if (!addFolders.isEmpty())
        (void)watcher_.addPaths(addFolders);
    if (!files.isEmpty())
        (void)watcher_.addPaths(files);
}

void DiskWatch::Signalled() {
    Arm();
    if (!quiet_.isActive())
        burst_.start();
    // The look waits for the burst to be quiet, but not for ever.
    if (!quiet_.isActive() || burst_.elapsed() < LongestBurstMs)
        quiet_.start(QuietMs);
}

void DiskWatch::LookNow() {
    if (acting_ || (port_.mayAct && !port_.mayAct())) {
        // A box is open or a command runs: the change is looked at once it is over.
        burst_.start();
        quiet_.start(QuietMs);
        return;
    }
    acting_ = true;
    const std::vector<DiskChange> changes = changes_.Look(port_.isModified);
    if (!changes.empty())
        port_.act(changes);
    acting_ = false;
    ++looks_;
    // Reloading may have given the items other files.
    Watch();
}

} // namespace wright

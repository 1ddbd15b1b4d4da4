#pragma once
// Watches the files a document was loaded from or saved to, and hands each change, once it has settled,
// to the document's session with the decision of DiskChanges (reload, ask, keep). A burst of signals (a
// program writing a file in steps, a pull rewriting a chain of files) is looked at once, when it has
// been quiet for a moment. A watch on a path is lost when a file is replaced by a rename (as every save
// of these editors replaces it), so the paths are armed again after every signal; the folders are
// watched too, to see a file that went come back.
#include "diskchanges.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace wright {

class DiskWatch : public QObject {
public:
    struct Port {
        // The files of the document's items now.
        std::function<std::vector<WatchedFile>()> files;
        // Whether an item holds unsaved changes.
        std::function<bool(int item)> isModified;
        // False while the window cannot take a change (a box is open, a command runs): the look waits.
        std::function<bool()> mayAct;
        // Acts on what changed (reloads, questions).
        std::function<void(const std::vector<DiskChange>&)> act;
    };

    // How long a burst may be quiet before it is looked at, and how long it may go on at most.
    static constexpr int QuietMs = 150;
    static constexpr int LongestBurstMs = 1000;

    explicit DiskWatch(Port port);

    // The files of the items are watched; files new to the watch are taken as they are now.
    void Watch();
    // These files (or every watched file) hold now what the document holds: an own save or load.
    void Settle(const std::vector<std::string>& paths);
    void SettleAll();
    std::vector<std::string> FilesOf(int item) const { return changes_.FilesOf(item); }

    // Looks now, as the quiet moment after a burst does.
    void LookNow();
    // How many looks were taken (each quiet moment after a burst once the window could take it): a
    // test waits on it where nothing is to happen.
    int Looks() const { return looks_; }

private:
    void Arm();
    void Signalled();

    Port port_;
    DiskChanges changes_;
    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QElapsedTimer burst_;
    bool acting_ = false;
    int looks_ = 0;
};

} // namespace wright

#pragma once
// Files changed on disk under an open document: what each watched file held when the document was last
// loaded from or saved to it, and the decision when a file no longer holds that. Plain C++, so the
// decisions can be tested without a window or a file system watcher; shared/desktop/diskwatch.h feeds it
// the watcher's signals.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wright {

// What a file holds, as far as telling a change goes. The content is compared by size and hash; the
// rest only spares hashing a file whose entry has not changed at all.
struct FileStamp {
    bool exists = false;
    bool readable = false; // a regular file the editors would read (no folder, device or huge file)
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::uint64_t device = 0, inode = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;

    // Whether the two hold the same bytes (two missing files are alike): a file touched, or written
    // again with what it held, is no change to the document.
    bool SameContent(const FileStamp& other) const;
};

// Stamps the file at path now; when previous stamped the very same file entry (same inode, size and
// times), its hash is taken over instead of reading the file again.
FileStamp StampFile(const std::string& path, const FileStamp* previous = nullptr);

// An item of a document (the whole document for most windows, a mesh in the 2do window) and one file
// it was loaded from or saved to.
struct WatchedFile {
    int item = 0;
    std::string path;
};

// What to do about an item whose files changed on disk.
enum class DiskAction {
    Reload, // nothing unsaved: read it again at once
    Ask,    // unsaved work: ask before it is lost
    Keep,   // unsaved work and its files are gone: nothing to read, the work stays as it is
};

// The decision, given whether the item holds unsaved changes and whether every file of it that changed
// is gone. A clean item whose file went is reloaded too: the read fails with the load's message, and the
// item stays (unsaved from then on, as no file holds it).
DiskAction DecideOnChange(bool modified, bool allGone);

struct DiskChange {
    int item = 0;
    DiskAction action = DiskAction::Reload;
    std::string file; // the item's first file that changed, to name in a question
};

class DiskChanges {
public:
    using Stamper = std::function<FileStamp(const std::string& path, const FileStamp* previous)>;

    explicit DiskChanges(Stamper stamper = [](const std::string& path, const FileStamp* previous) {
        return StampFile(path, previous);
    });

    // The files the items have now. A file new to the watch is taken as it is now; one no item has any
    // more is forgotten. True when the set of files changed.
    bool Watch(const std::vector<WatchedFile>& files);
    // The files hold now what the document holds (it was just loaded from or saved to them).
    void Settle(const std::vector<std::string>& paths);
    void SettleAll();

    std::vector<std::string> Paths() const;
    std::vector<std::string> FilesOf(int item) const;

    // Looks at every watched file and answers, per item whose files changed since they were last taken,
    // what to do. A change is answered once: it is taken as seen, so a question the user said No to is
    // not asked again until the file changes once more.
    std::vector<DiskChange> Look(const std::function<bool(int item)>& modified);

private:
    Stamper stamper_;
    std::vector<WatchedFile> files_;
    std::map<std::string, FileStamp> known_;
};

} // namespace wright

/*
 * Tells which watched files changed on disk and what to do about each document item. StampFile
 * records a file's stat entry plus a hash of its bytes, and reuses the earlier hash when the entry
 * is identical. SameContent compares only existence, readability, size and hash. DiskChanges keeps
 * the item/file pairs in files_ and one stamp per distinct path in known_. Look restamps every
 * path, groups the changed paths by item and asks DecideOnChange about each item.
 */
#include "diskchanges.h"

#include "safefile.h"

#include <algorithm>
#include <sys/stat.h>

namespace wright {

namespace {

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Joins seconds and nanoseconds into one count: 2 s and 5 ns give 2000000005.
std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A previous stamp of a missing file never matches, so the file is read and hashed.
bool SameEntry(const FileStamp& a, const FileStamp& b) {
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs;
}

} // namespace

bool FileStamp::SameContent(const FileStamp& other) const {
    if (exists != other.exists)
        return false;
    if (!exists)
        return true;
    return readable == other.readable && size == other.size && hash == other.hash;
}

FileStamp StampFile(const std::string& path, const FileStamp* previous) {
    FileStamp stamp;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.modifiedNs = Nanoseconds(st.st_mtim);
    stamp.changedNs = Nanoseconds(st.st_ctim);
    // Same device, inode, size and both times: the bytes are taken as unchanged and the file is
    // not read again.
    if (previous && SameEntry(*previous, stamp)) {
        stamp.readable = previous->readable;
        stamp.hash = previous->hash;
        return stamp;
    }
    try {
        const std::string content = ReadWholeFile(path);
        stamp.readable = true;
        stamp.size = content.size();
        stamp.hash = Fnv1a(content);
    } catch (const FileError&) {
        // A folder, a device or a file too big for any editor: which one it is now is all that counts.
        stamp.readable = false;
        // For an unreadable entry, the file type bits stand in for the hash, so a folder replaced
        // by a device still differs in SameContent.
        stamp.hash = static_cast<std::uint64_t>(st.st_mode & S_IFMT);
    }
    return stamp;
}

// An item that is not modified gets Reload even when every file is gone; a modified item gets Keep
// when all its changed files are gone, and Ask otherwise.
DiskAction DecideOnChange(bool modified, bool allGone) {
    if (!modified)
        return DiskAction::Reload;
    return allGone ? DiskAction::Keep : DiskAction::Ask;
}

DiskChanges::DiskChanges(Stamper stamper) : stamper_(std::move(stamper)) {}

bool DiskChanges::Watch(const std::vector<WatchedFile>& files) {
    files_ = files;
    std::map<std::string, FileStamp> known;
    bool changed = false;
    for (const WatchedFile& f : files_) {
        if (known.count(f.path))
            continue;
        auto found = known_.find(f.path);
        changed = changed || found == known_.end();
        // A path that is already known keeps its old stamp rather than being restamped, so a
        // change Look has not yet seen still shows there.
        known[f.path] = found != known_.end() ? found->second : stamper_(f.path, nullptr);
    }
    // New paths set changed above; this catches dropped ones: known {a,b} and files {a} give sizes
    // 1 and 2, so the result is true.
    changed = changed || known.size() != known_.size();
    known_ = std::move(known);
    return changed;
}

void DiskChanges::Settle(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        auto found = known_.find(path);
        if (found != known_.end())
            found->second = stamper_(path, nullptr);
    }
}

void DiskChanges::SettleAll() {
    for (auto& [path, stamp] : known_)
        stamp = stamper_(path, nullptr);
}

std::vector<std::string> DiskChanges::Paths() const {
    std::vector<std::string> paths;
    paths.reserve(known_.size());
    for (const auto& entry : known_)
        paths.push_back(entry.first);
    return paths;
}

std::vector<std::string> DiskChanges::FilesOf(int item) const {
    std::vector<std::string> paths;
    for (const WatchedFile& f : files_) {
        if (f.item == item)
            paths.push_back(f.path);
    }
    return paths;
}

std::vector<DiskChange> DiskChanges::Look(const std::function<bool(int item)>& modified) {
    std::map<std::string, FileStamp> changed; // the new stamps of the files that changed
    for (auto& [path, stamp] : known_) {
        FileStamp now = stamper_(path, &stamp);
        if (!now.SameContent(stamp))
            changed[path] = now;
        // Taken as seen either way: the next look compares against what is there now.
        stamp = now;
    }
    std::vector<DiskChange> answer;
    if (changed.empty())
        return answer;
    std::vector<int> items;
    // Items come in order of their first appearance in files_; a path shared by two items marks
    // both as changed.
    for (const WatchedFile& f : files_) {
        if (changed.count(f.path) && std::find(items.begin(), items.end(), f.item) == items.end())
            items.push_back(f.item);
    }
    for (int item : items) {
        DiskChange change{item, DiskAction::Reload, {}};
        bool allGone = true;
        for (const WatchedFile& f : files_) {
            auto found = changed.find(f.path);
            if (f.item != item || found == changed.end())
                continue;
            if (change.file.empty())
                change.file = f.path;
            // Only changed files count here: an item with one file deleted and another merely
            // edited gets allGone false.
            allGone = allGone && !found->second.exists;
        }
        change.action = DecideOnChange(modified(item), allGone);
        answer.push_back(change);
    }
    return answer;
}

} // namespace wright

#pragma once
// A document kept against a crash, on disk: the files the editor would save it as (in its own format)
// and a few facts the window needs to take it up again (where it came from, names no file holds).
//
// An entry is a folder. Every keeping writes a whole new generation beside the last (its files and an
// index naming them, all flushed), then points "current" at it and only then removes the older one, so
// an editor killed at any moment leaves either the last generation or the one before, never a mix.
//
// The state folder holds only what the editors made there. Everything in it is opened relative to a
// folder held open and without following a link: a link, a pipe or a device found there is never read,
// written, removed through nor offered.
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace wright {

struct RecoveryDocument {
    // File name inside the entry (a plain name: no separator, not "." or "..") and its content.
    std::vector<std::pair<std::string, std::string>> files;
    // Key (one word) and value (any text); the window's own.
    std::vector<std::pair<std::string, std::string>> facts;
    // When it was kept, in seconds since 1970 (UTC).
    int64_t keptAt = 0;

    const std::string* File(const std::string& name) const;
    const std::string* FindFact(const std::string& key) const; // null when not kept
    std::string Fact(const std::string& key) const;            // empty when not kept
    bool operator==(const RecoveryDocument&) const = default;
};

// A number as a fact keeps it: the shortest text that reads back as the very value (a Single to its
// last bit).
template <typename T> std::string FactNumber(T value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc() ? end : buffer);
}

// The number of the kind that a fact's whole text is; nothing for any other text (a kept entry is
// outside input, so blanks, a sign on its own or anything after the digits give nothing).
template <typename T> std::optional<T> ReadFactNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The index of a generation, which names its files and holds its facts. Throws FileError for a name or
// a key an index cannot hold.
std::string RecoveryIndexText(const RecoveryDocument& doc);
// The document an index gives, its files read with readFile (by their names in the generation).
// Throws FileError naming indexPath and the line that cannot be read, or what readFile throws.
RecoveryDocument ReadRecoveryIndex(const std::string& index, const std::string& indexPath,
                                   const std::function<std::string(const std::string&)>& readFile);

// Writes doc as the entry's newest generation, creating the entry folder (readable by the user alone)
// as needed. Throws FileError naming the file and the reason; the generation before stays current then.
void WriteRecoveryEntry(const std::string& entryFolder, const RecoveryDocument& doc);

// The entry's current generation; when that cannot be read (a pointer lost or damaged, a damaged
// index), the newest generation that can. Throws FileError, telling why the current one cannot be read,
// when none can.
RecoveryDocument ReadRecoveryEntry(const std::string& entryFolder);

// Whether the entry holds a generation that reads.
bool HasRecoveryEntry(const std::string& entryFolder);

// Whether anything was ever kept in the entry (a pointer or a generation, readable or not); an entry
// folder that cannot even be opened counts as holding something.
bool RecoveryEntryHoldsAnything(const std::string& entryFolder);

// Removes the entry folder and all it holds; a missing one is no fault. A link in its place is left.
void RemoveRecoveryEntry(const std::string& entryFolder);

// Makes the state folder (each missing folder of the path readable by the user alone). Throws FileError
// when it cannot, or when a link or anything but a folder stands in its place.
void MakeRecoveryFolder(const std::string& folder);

// What the state folder holds that an editor may look at: entry folders (real folders, never links)
// and lock files (regular files named "<entry>.lock"), each sorted by name. Anything else is left alone.
struct RecoveryFolderListing {
    std::vector<std::string> entries;
    std::vector<std::string> locks;
};
RecoveryFolderListing ListRecoveryFolder(const std::string& folder);

// Moves an entry that cannot be read out of the way, into asideFolder (made as needed), and says where
// it went. Throws FileError when it cannot.
std::string MoveRecoveryEntryAside(const std::string& entryFolder, const std::string& asideFolder);

} // namespace wright

#pragma once
// A document kept against a crash, on disk: the files the editor would save it as (in its own format)
// and a few facts the window needs to take it up again (where it came from, names no file holds).
//
// An entry is a folder. Every keeping writes a whole new generation beside the last (its files and an
// index naming them, all flushed), then points "current" at it and only then removes the older one, so
// an editor killed at any moment leaves either the last generation or the one before, never a mix.
#include <cstdint>
#include <string>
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

// Writes doc as the entry's newest generation, creating the entry folder (readable by the user alone)
// as needed. Throws FileError naming the file and the reason; the generation before stays current then.
void WriteRecoveryEntry(const std::string& entryFolder, const RecoveryDocument& doc);

// The entry's current generation. Throws FileError when there is none or it cannot be read.
RecoveryDocument ReadRecoveryEntry(const std::string& entryFolder);

// Whether the entry holds a generation to read.
bool HasRecoveryEntry(const std::string& entryFolder);

// Removes the entry folder and all it holds; a missing one is no fault.
void RemoveRecoveryEntry(const std::string& entryFolder);

} // namespace wright

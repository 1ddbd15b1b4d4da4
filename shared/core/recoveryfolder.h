#pragma once
// A document kept against a crash, on disk: the files the editor would save it as (in its own format)
// and a few facts the window needs to take it up again (where it came from, names no file holds).
//
// An entry is a folder. Every keeping writes a whole new generation beside the last (its files and an
// index naming them, all flushed), then points "current" at it and only then removes the older one, so
// an editor killed at any moment leaves either the last generation or the one before, never a mix.
#include <charconv>
#include <cstdint>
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

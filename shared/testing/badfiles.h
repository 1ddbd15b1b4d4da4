#pragma once
// The table of bad files each editor's reader is checked with through its real window: one row per
// fault class. Each editor builds its rows from a good file of its format, adds the rows only its
// format has (a count beyond its table, a Long out of range), and checks that each row gives one
// message naming the file, and the line where one applies, and changes nothing. The same windows meet
// saves that cannot be written (a full disk, a read-only folder) through the real desktop.
#include "modalanswerer.h"
#include "permissionbits.h"
#include "safefile.h"

#include <QStringList>
#include <QtTest>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace wright::testing {

struct BadFile {
    std::string row;
    std::function<void(const std::string& path)> make; // lays the bad file at path
    int line;                                          // the line the message must name; 0 where none applies
    std::string because;                               // what else the message must say
    std::string names;                                 // the file the message names, when not the one opened
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string s;
    for (const auto& l : lines)
        s += l + end;
    return s;
}

// The good file with line (from 1) replaced.
inline std::string WithLine(std::vector<std::string> lines, int line, const std::string& text) {
    lines[static_cast<size_t>(line - 1)] = text;
    return Joined(lines);
}

inline BadFile Holding(std::string row, std::string bytes, int line, std::string because = "") {
    return {std::move(row), [bytes](const std::string& p) { WriteBytes(p, bytes); }, line, std::move(because),
            ""};
}

// A file name for a row: its words joined by "_", with the format's extension.
inline std::string RowFileName(const std::string& row, const std::string& prefix,
                               const std::string& extension) {
    std::string name = prefix;
    for (char c : row)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + extension;
}

// The rows that every format shares, built from one good file: empty, a byte-order mark, a 2 GB sparse
// file, a FIFO, a file without read permission, a first line of 70,000 characters (the message quotes
// its start and says how long it is, and its box opens at once), and the file truncated after each of
// its lines.
// Unreadable files need the permission bits to bind (PermissionBitsBind) while the table runs.
inline std::vector<BadFile> CommonBadFiles(const std::vector<std::string>& goodLines) {
    namespace fs = std::filesystem;
    const std::string good = Joined(goodLines);
    std::vector<BadFile> rows = {
        Holding("empty", "", 1, "ends"),
        Holding("UTF-8 byte-order mark", "\xEF\xBB\xBF" + good, 1),
        {"2 GB sparse file",
         [good](const std::string& p) {
             WriteBytes(p, good);
             fs::resize_file(p, 2ull << 30);
         },
         0, "too large", ""},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, 0, "not an ordinary file", ""},
        Holding("long refused field", WithLine(goodLines, 1, std::string(70000, 'x')), 1, "(70000 characters)"),
        {"no read permission",
         [good](const std::string& p) {
             WriteBytes(p, good);
             fs::permissions(p, fs::perms::none);
         },
         0, "Permission denied", ""},
    };
    // Truncated at every line: the file ends where the next line should begin.
    for (size_t kept = 1; kept < goodLines.size(); ++kept)
        rows.push_back(Holding("truncated after line " + std::to_string(kept),
                               Joined({goodLines.begin(), goodLines.begin() + static_cast<long>(kept)}),
                               static_cast<int>(kept) + 1, "ends"));
    return rows;
}

// What the boxes showed after a real file dialog chose path: command shows the dialog, which is given
// the path; each of the boxesAfter boxes that follow is closed with Return. A box that had to be closed
// by force is one more entry, so it fails the row as a box of its own.
inline QStringList BoxesAfterChoosing(const std::string& path, int boxesAfter,
                                      const std::function<void()>& command) {
    ModalAnswerer answerer;
    answerer.Then(ModalAnswerer::Type(QString::fromStdString(path)));
    for (int i = 0; i < boxesAfter; ++i)
        answerer.Then(ModalAnswerer::Key(Qt::Key_Return));
    command();
    QTest::qWait(20); // a box that came up late would be seen
    QStringList seen = answerer.seen.mid(1);
    if (!answerer.Problems().isEmpty())
        seen << "problem: " + answerer.Problems();
    return seen;
}

// Why the boxes a bad file gave are not what its row asks for; empty when they are one message that
// names the file (fileName, or the one the row names), the line where one applies, and the reason.
inline QString BadFileMessageFault(const BadFile& row, const std::string& fileName, const QStringList& seen) {
    const QString why = QString::fromStdString(row.row) + ": " + seen.join(" | ");
    if (seen.size() != 1)
        return why;
    const std::string message = seen[0].toStdString();
    const std::string named = row.names.empty() ? fileName : row.names;
    if (message.find(named) == std::string::npos || message.find(row.because) == std::string::npos)
        return why;
    if (row.line > 0 && message.find("line " + std::to_string(row.line) + " ") == std::string::npos)
        return why;
    return {};
}

// The two ways a save cannot be written, and what the message must say of each.
struct UnwritableSave {
    const char* row;
    const char* because;
};
inline constexpr UnwritableSave UnwritableSaves[] = {{"full disk", "No space left on device"},
                                                     {"read-only folder", "Permission denied"}};

// While it lives, saves into folder fail the way its case says: the disk is full (every write gives
// ENOSPC) or the folder is read-only.
class SaveCannotBeWritten {
public:
    SaveCannotBeWritten(const UnwritableSave& how, std::string folder) : folder_(std::move(folder)) {
        if (std::string(how.row) == "full disk")
            SetWriteForTests(DiskFull);
        else
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
    }
    ~SaveCannotBeWritten() {
        SetWriteForTests(nullptr);
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
    SaveCannotBeWritten(const SaveCannotBeWritten&) = delete;
    SaveCannotBeWritten& operator=(const SaveCannotBeWritten&) = delete;

private:
    static ssize_t DiskFull(int, const void*, size_t) {
        errno = ENOSPC;
        return -1;
    }
    PermissionBitsBind bind_;
    std::string folder_;
};

// The names of the files in folder, sorted.
inline QStringList FileNamesIn(const std::string& folder) {
    QStringList names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names << QString::fromStdString(entry.path().filename().string());
    names.sort();
    return names;
}

} // namespace wright::testing

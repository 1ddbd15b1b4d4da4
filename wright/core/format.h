#pragma once
// One module per kind of file: what `wright` can do with it, built on that editor's own core.
#include "drawlist.h"
#include "json.h"

#include <string>
#include <vector>

namespace wright::cli {

// A fault or a warning at a line of a file, printed as "file:line: message".
struct Finding {
    std::string file;
    int line = 0; // 0: the finding belongs to the file as a whole
    std::string message;
    bool warning = false;
};

struct Size {
    int width = 0, height = 0;
};

// What an editor's canvas shows for a file, as the editor draws it.
struct Picture {
    DrawList drawing;
    Size size;
};

class Format {
public:
    virtual ~Format() = default;
    // "junk", "track", "2do", "grav": the word the JSON and the messages use.
    virtual std::string Name() const = 0;
    // The extension as the editor writes it; files are recognised by it without regard to letter case.
    virtual std::string Extension() const = 0;

    // Reads every file with the editor's reader and appends faults, and warnings for what reads but
    // will likely surprise. Gets all files of its kind at once, in order: a junk tree spans files.
    // Gives the number of files it read (a junk tree's chain may reach files not named).
    virtual size_t Check(const std::vector<std::string>& files, std::vector<Finding>& findings) const = 0;
    // The document as JSON. Throws wright::FileError when the file cannot be read.
    virtual Json Dump(const std::string& path) const = 0;
    // What changed from a to b, one sentence per change; empty when nothing did. Throws wright::FileError.
    virtual std::vector<std::string> Diff(const std::string& a, const std::string& b) const = 0;

    // The editor's canvas size, the picture's size unless one is asked for.
    virtual Size CanvasSize() const = 0;
    // Whether the editor draws its document into any size (false: its canvas has one fixed size).
    virtual bool DrawsAnySize() const = 0;
    // The picture the editor's canvas shows once the file is loaded. Throws wright::FileError.
    virtual Picture Render(const std::string& path, Size size) const = 0;
};

// Every kind of file the suite knows, in a fixed order.
const std::vector<const Format*>& Formats();
// The kind of a file by its extension, letter case ignored; nullptr for none.
const Format* FormatOf(const std::string& path);
// The extensions for messages: ".Junk, .Track, .2do or .grav".
std::string KnownExtensions();

// The modules, one per file (junkformat.cpp, ...).
const Format& JunkFormat();
const Format& GravFormat();
const Format& TrackFormat();
const Format& MeshFormat();

} // namespace wright::cli

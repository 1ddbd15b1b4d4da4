#pragma once
// Files dropped onto an editor's window: which editor opens a file, told by its extension, and what a
// drop of some files onto one editor comes to. The window only shows the answer and loads.
#include <optional>
#include <string>
#include <vector>

namespace wright {

// The four editors, each with the one kind of file it opens.
enum class Editor { Junk, Track, Mesh, Gravity };

// The editor that opens a file of this name: ".Junk", ".Track", ".2do" or ".grav" in any case, as the
// open dialogs' filters list them. None for any other name.
std::optional<Editor> EditorOfFile(const std::string& path);

// What a drop comes to: the files to load in the order they were dropped, or, with none, the message
// that says why not (empty when there is nothing to say, as for a drop that held no file).
struct DropDecision {
    std::vector<std::string> load;
    std::string message;

    bool Loads() const { return !load.empty(); }
};

// A drop of `paths` onto `editor`'s window. Only the 2do editor takes several files at once (each is a
// mesh of its own); every file of a drop must be one the editor opens, or nothing is loaded. An empty
// path stands for something dropped that is no file on this computer.
DropDecision DecideDrop(Editor editor, const std::vector<std::string>& paths);

} // namespace wright

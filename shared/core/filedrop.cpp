/*
 * Decides whether files dropped on an editor's window are loaded or refused with a message. The
 * Editors table ties each editor to its extension and to the words used in refusals. EditorOfFile
 * matches a file's name against those extensions, and Refusal explains a mismatch. DecideDrop
 * applies the one-file rule and then checks each path in turn.
 */
#include "filedrop.h"

#include "paths.h"
#include "valueline.h"

#include <algorithm>
#include <cctype>

namespace wright {

namespace {

struct EditorFacts {
    Editor editor;
    const char* extension;
    const char* kind;    // what one of its files is, for "... is a <kind>"
    const char* program; // as the README names the editor
};

const EditorFacts Editors[] = {
    {Editor::Junk, ".Junk", "junk piece", "scrapwright, the junk editor"},
    {Editor::Track, ".Track", "rally track", "coursewright, the rally track editor"},
    {Editor::Mesh, ".2do", "2do mesh", "outlinewright, the 2do mesh editor"},
    {Editor::Gravity, ".grav", "gravity field", "fieldwright, the gravity editor"},
};

// Each Editor value passed must have a row here: the find result is dereferenced without an end
// check.
const EditorFacts& FactsOf(Editor editor) {
    return *std::find_if(std::begin(Editors), std::end(Editors),
                         [editor](const EditorFacts& f) { return f.editor == editor; });
}

// Compares the tail without regard to case: "Map.JUNK" ends with ".Junk", and a text shorter than
// the ending never does.
bool EndsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size())
        return false;
    return std::equal(
        end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
}

// Why `editor` does not load this one file; empty when it does.
std::string Refusal(Editor editor, const std::string& path) {
    // An empty path is refused before its name is looked at.
    if (path.empty())
        return "Only files on this computer can be dropped here.";
    const std::string name = QuotedField(FileTitle(path));
    const std::optional<Editor> opener = EditorOfFile(path);
    if (opener == editor)
        return {};
    if (opener) {
        const EditorFacts& facts = FactsOf(*opener);
        return name + " is a " + facts.kind + ": open it in " + facts.program + ".";
    }
    return name + " is not a file this editor opens: it opens " + FactsOf(editor).extension + " files.";
}

} // namespace

std::optional<Editor> EditorOfFile(const std::string& path) {
    // The name alone decides: a folder's ".Junk" in a path says nothing of the file.
    const std::string name = FileTitle(path);
    for (const EditorFacts& f : Editors) {
        if (EndsWithNoCase(name, f.extension))
            return f.editor;
    }
    return std::nullopt;
}

DropDecision DecideDrop(Editor editor, const std::vector<std::string>& paths) {
    DropDecision decision;
    if (paths.empty())
        return decision;
    // Only the mesh editor takes several files; any other editor refuses them all with a count, as
    // in "3 files were dropped".
    if (paths.size() > 1 && editor != Editor::Mesh) {
        decision.message =
            std::to_string(paths.size()) +
            " files were dropped, but this editor opens one file at a time: nothing was opened.";
        return decision;
    }
    for (const std::string& path : paths) {
        // The first refused file stops the loop and nothing is loaded, not even the files that
        // passed.
        if (std::string why = Refusal(editor, path); !why.empty()) {
            decision.message = std::move(why);
            return decision;
        }
    }
    decision.load = paths;
    return decision;
}

} // namespace wright

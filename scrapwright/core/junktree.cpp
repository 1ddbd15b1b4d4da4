/*
 * Loads and saves trees of .Junk files. ReadJunkChain walks a chain one file at a time, where each
 * file names the next, building pieces and nodes into a JunkDocument. It stops at the end marker,
 * at a file naming itself or at the piece limit. Saving takes two steps: PlanTreeSave turns each
 * node into a file name, a children count and a next-file line, refusing the whole tree when any
 * text cannot be a file name. PlannedFileContents then renders that plan, and WritePlannedFiles
 * writes it in one batch. The remaining functions build the messages and questions the window
 * shows.
 */
#include "junktree.h"

#include "fileerror.h"
#include "paths.h"
#include "safefile.h"
#include "valueline.h"

#include <string_view>

namespace scrap {

const char* const EmptyNameMessage =
    "Error: the Junk's name must consist of something other than '_' characters...\r"
    "not all Junk files have been saved, please change the name and try again.";
const char* const OverwriteQuestion = "This Junk already exists, overwrite?";

std::string UnusedFilesQuestion(int count) {
    return "Remove the " + std::to_string(count) + (count == 1 ? " file" : " files") +
           " this tree no longer uses?";
}

std::string SelfReferenceMessage(const std::string& path) {
    return "Junk file references itself. The offender is:\r\r" + path +
           "\r\rUntil you fix this, this Junk will be the end of its tree...\r"
           "... and you will continue to see this annoying message.";
}

std::string OverLimitMessage(int filesRead) {
    return "Over 300 Junk pieces read in this tree (" + std::to_string(filesRead) +
           " files) so far!\rPlease check Junk file 'next file pointer' to be sure there's not a feedback "
           "loop.";
}

// Drops the leading character and the five-character extension: "_Rock.Junk" (10 characters) gives
// substr(1, 4), "Rock". A name of six or fewer characters gives an empty name.
std::string RootNameFromOpened(const std::string& openedName) {
    if (openedName.size() <= 6)
        return {};
    return openedName.substr(1, openedName.size() - 6);
}

std::optional<std::string> NameFault(const std::string& text) {
    // No file system takes a longer name; the message must not quote one of megabytes whole.
    if (text.size() > 255)
        return "its name is " + std::to_string(text.size()) + " characters long, more than a file name holds";
    // Bytes are read unsigned, so those of 128 and above count as ordinary characters; only 0 to
    // 31 and 127 are control characters here.
    for (unsigned char c : text) {
        if (c < 32 || c == 127)
            return std::string("its name holds a control character");
        // The clause names the offending character: "Rock/v2" gives "its name holds the character
        // /".
        if (std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return std::string("its name holds the character ") + static_cast<char>(c);
    }
    // The two names that stand for folders; dots elsewhere ("Rock..v2") are ordinary characters.
    if (text == "." || text == "..")
        return "\"" + text + "\" is the name of a folder";
    return std::nullopt;
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && !NameFault(name);
}

bool IsUsableNodeText(const std::string& text, std::string* why) {
    auto fault = NameFault(text);
    if (fault && why)
        *why = *fault;
    return !fault;
}

ChainResult ReadJunkChain(const std::string& folder, const std::string& firstName,
                          const std::string& rootName, JunkDocument& doc,
                          const std::function<void(int)>& afterEachFile, const ChainFileSource& readFile) {
    ChainResult result;
    // "-none-" ends a chain: as a first name it names no file, and a tree holds at least its root.
    if (firstName == "-none-") {
        result.message = "Cannot load the tree: \"-none-\" marks the end of a chain of Junk files and "
                         "names no file.\rA tree must be opened at its first file, the one whose name "
                         "begins with \"_\".";
        return result;
    }
    doc.Clear();
    std::string name = firstName;
    // previous holds only the last file's name, so this check catches a file that names itself
    // directly. A longer loop runs until the piece limit below stops it.
    std::string previous;
    int filesRead = 0;
    try {
        for (;;) {
            if (name == "-none-")
                break;
            std::string path = wright::JoinPath(folder, name);
            if (name == previous) {
                result.message = SelfReferenceMessage(path);
                break;
            }
            previous = name;
            const int n = filesRead + 1;
            JunkPiece piece;
            int nextLine = 0;
            // With a source, ReadJunkText parses the bytes the source returns for the same path,
            // so messages name the file either way. nextLine receives the line of the next-file
            // text, and the parent line is reported as the one after it.
            std::string next = readFile ? ReadJunkText(path, readFile(path), piece, &nextLine)
                                        : ReadJunkFile(path, piece, &nextLine);
            // The first file becomes the root under rootName. Each later file is hung by
            // AddReadPiece, which refuses a parent that was not read before it.
            if (n == 1) {
                (void)doc.TakeReadRoot(rootName, piece);
            } else if (!doc.AddReadPiece(name, piece)) {
                // A piece hangs below one read before it; one naming itself would make a node its own
                // ancestor (and a later deletion would never find the end of its subtree).
                const std::string where = " as its parent on line " + std::to_string(nextLine + 1);
                // Parent counts from 1, like n, so Parent == n is this file itself; otherwise the
                // message shows the parent less one.
                throw wright::FileError(
                    "Cannot load the tree: \"" + path + "\" names " +
                    (piece.Parent == n ? "itself" + where + "."
                                       : "piece " + std::to_string(piece.Parent - 1) + where +
                                             ", which has not been read yet.") +
                    "\rA piece can only hang below one read before it: a tree must be opened at its "
                    "first file, the one whose name begins with \"_\".");
            }
            result.files.push_back(name);
            ++filesRead;
            if (afterEachFile)
                afterEachFile(n);
            // The check comes after the push, so the file that crosses the limit is kept, and the
            // walk ends with taken set, as a normal end does.
            if (filesRead > JunkDocument::MaxPieces) {
                result.message = OverLimitMessage(filesRead);
                break;
            }
            // The next name is checked before it is joined to the folder, so a line such as "../x"
            // is refused rather than read outside the folder.
            if (next != "-none-" && !IsPlainFileName(next)) {
                throw wright::FileError("Cannot load the tree: \"" + path + "\" names its next file " +
                                        wright::QuotedField(next) + " on line " + std::to_string(nextLine) +
                                        ", which is not the name of a file in the same folder.");
            }
            name = next;
        }
    } catch (const wright::FileError& e) {
        // Any FileError, whether from a read or from a refusal above, clears the file list and
        // leaves taken false.
        result.taken = false;
        result.message = e.what();
        result.files.clear();
        return result;
    }
    (void)doc.SetCurrentPiece(1);
    result.taken = true;
    return result;
}

std::vector<std::pair<std::string, std::string>> PlannedFileContents(const JunkDocument& doc,
                                                                     const SavePlan& plan) {
    std::vector<std::pair<std::string, std::string>> files;
    files.reserve(plan.files.size());
    // Each planned file gets its piece's bytes, written with the planned children count and
    // next-file line; ".Junk" is added here because baseName lacks it.
    for (const PlannedFile& f : plan.files)
        files.emplace_back(f.baseName + ".Junk", JunkFileContent(doc.Piece(f.node), f.children, f.nextFile));
    return files;
}

void WritePlannedFiles(const std::string& folder, const JunkDocument& doc, const SavePlan& plan) {
    // Every file's content is rendered before anything is added, so a FileError from the content
    // writes nothing; Commit then puts the whole batch in place.
    wright::SafeFileBatch batch;
    for (auto& [name, content] : PlannedFileContents(doc, plan))
        batch.Add(wright::JoinPath(folder, name), std::move(content));
    batch.Commit();
}

SavePlan PlanTreeSave(const JunkDocument& doc) {
    SavePlan plan;
    const int count = doc.NodeCount();
    // The first pass checks every node before any file is planned, so a refusal leaves files empty
    // and nothing is written.
    for (int i = 1; i <= count; ++i) {
        std::string why;
        if (!IsUsableNodeText(doc.Node(i).Text, &why)) {
            plan.refusal = "The Junk " + wright::QuotedField(doc.Node(i).Text) +
                           " cannot be saved as a file: " + why +
                           ".\rPlease change the name and try again; nothing was saved.";
            plan.files.clear();
            return plan;
        }
    }
    auto stripped = [](const std::string& text) {
        size_t first = text.find_first_not_of('_');
        return first == std::string::npos ? std::string() : text.substr(first);
    };
    for (int i = 1; i <= count; ++i) {
        PlannedFile f;
        f.node = i;
        const std::string& text = doc.Node(i).Text;
        if (i == 1) {
            // The root's file must begin with "_": "Rock" becomes "_Rock", while "_Rock" and
            // "__Rock" stay as they are.
            f.baseName = !text.empty() && text[0] == '_' ? text : "_" + text;
        } else {
            // Other nodes drop every leading "_", so "__Pebble" becomes "Pebble". "___" leaves
            // nothing and stops the plan, keeping the files planned before it.
            f.baseName = stripped(text);
            if (f.baseName.empty()) {
                plan.emptyNameStop = true;
                break;
            }
        }
        // Children are matched by the parent node's text, not its index: with two nodes named
        // "Rock", each counts the children of both. Counting starts at 2 because the root has no
        // parent.
        int children = 0;
        for (int m = 2; m <= count; ++m)
            if (doc.Node(doc.Node(m).ParentNode).Text == text)
                ++children;
        f.children = static_cast<int16_t>(children);
        // Each file names the next node's file by that node's stripped text, and the last node
        // ends the chain with "-none-".
        f.nextFile = i < count ? stripped(doc.Node(i + 1).Text) + ".Junk" : "-none-";
        plan.files.push_back(f);
    }
    return plan;
}

} // namespace scrap

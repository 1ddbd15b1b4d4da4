#pragma once
// Trees of .Junk files: the chain walked on a load, the names and next-file lines written on a save.
#include "junkdocument.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scrap {

// The tree's name from the name of its first file: without the first character ("_") and without
// the last five (".Junk").
std::string RootNameFromOpened(const std::string& openedName);

// Gives the whole content of the file at a path, or throws wright::FileError; the chain walk reads
// through it, so a folder held in memory can stand in for the data folder.
using ChainFileSource = std::function<std::string(const std::string& path)>;

// How a chain walk ended.
struct ChainResult {
    bool taken = false;             // false: a file failed and the tree in hand must stay as it was
    std::string message;            // shown to the user when not empty
    std::vector<std::string> files; // the names of the files read, in chain order, when taken
};

// Walks the chain that starts with firstName in folder into doc (which it starts afresh): one piece
// and one node per file, each node hung under the node of its piece's parent. afterEachFile runs after
// every file (the tree view grows and pending events run). Stops at "-none-", at a file that names
// itself, or after the 301st file, each time keeping what was read. Refuses a next-file line that is
// not a plain file name, and a parent that was not read yet. Files are read from disk unless a source
// is given.
ChainResult ReadJunkChain(const std::string& folder, const std::string& firstName,
                          const std::string& rootName, JunkDocument& doc,
                          const std::function<void(int piece)>& afterEachFile = {},
                          const ChainFileSource& readFile = {});

// Why a text cannot be a file name in the tree's folder (a separator, a control character, a character
// file names cannot hold, or the name "." or ".."), said as a clause; nothing when it can.
std::optional<std::string> NameFault(const std::string& text);

// True when a next-file line names a file in the same folder: not empty and no NameFault.
bool IsPlainFileName(const std::string& name);

// One file of a tree to be written.
struct PlannedFile {
    int node = 0;
    std::string baseName; // file name without ".Junk"
    int16_t children = 0;
    std::string nextFile; // next file's name with ".Junk", or "-none-"
};

struct SavePlan {
    std::vector<PlannedFile> files; // in node order, up to (not including) a node with an empty name
    // Set when a node's name is left empty once its leading "_" are removed; the files before it are
    // still written.
    bool emptyNameStop = false;
    // Set when a node's text cannot be a file name; nothing may be written then.
    std::string refusal;
};

// The base names, children counts and next-file lines of every node, in node order.
SavePlan PlanTreeSave(const JunkDocument& doc);

// The planned files as they would be written: each file's name (with ".Junk") and its bytes, in node
// order, with each piece's children count as planned. Throws FileError for a next-file text the format
// cannot carry.
std::vector<std::pair<std::string, std::string>> PlannedFileContents(const JunkDocument& doc,
                                                                     const SavePlan& plan);

// Writes the planned files into folder, all put in place together (SafeFileBatch), with each piece's
// children count as planned; throws FileError naming the file and the reason.
void WritePlannedFiles(const std::string& folder, const JunkDocument& doc, const SavePlan& plan);

// Whether a node text can become a file name and a line of the files (see NameFault).
bool IsUsableNodeText(const std::string& text, std::string* why = nullptr);

extern const char* const SelfReferenceTail;
std::string SelfReferenceMessage(const std::string& path);
std::string OverLimitMessage(int filesRead);
extern const char* const EmptyNameMessage;
extern const char* const OverwriteQuestion;
// "Remove the N files this tree no longer uses?", asked after a save left files of the former chain.
std::string UnusedFilesQuestion(int count);

} // namespace scrap

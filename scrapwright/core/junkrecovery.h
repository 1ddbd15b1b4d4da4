#pragma once
// A junk tree kept against a crash: every piece as a .Junk file of one chain, as a save writes them,
// and as facts what those files cannot hold but the window needs to show the tree as it was.
#include "junkdocument.h"
#include "recoveryfolder.h"

#include <string>
#include <vector>

namespace scrap {

// What the window shows of a tree besides the tree itself.
struct JunkWindowFacts {
    std::string NameBox;  // the name box (Text1) as it stood
    std::string RootName; // names of the last load
    std::string OpenedName;
    std::string Folder;  // the folder the tree was last loaded from or saved to; empty for none
    std::string Caption; // the window's caption
    // The files of the chain last loaded from or saved to Folder, so a later save there can offer to
    // remove those the tree no longer uses.
    std::vector<std::string> Chain;
    bool operator==(const JunkWindowFacts&) const = default;
};

// The tree as a recovery entry. The files are named as a save would name them; a tree the save would
// refuse (a node text that cannot be a file name, a name left empty once its leading "_" go) is kept
// whole all the same, under stand-in names. Every node's text, the current piece and whatever of a
// piece its file gives back otherwise (an outline not yet closed, a root hung from piece 0, a number
// finer than the file prints) go in as facts, so the tree comes back exactly as it was.
wright::RecoveryDocument KeepJunkTree(const JunkDocument& doc, const JunkWindowFacts& window);

struct RecoveredJunkTree {
    JunkDocument Doc;
    JunkWindowFacts Window;
};

// The tree an entry holds, read with the chain reader from memory. Messages name a file as folderLabel
// followed by its name in the entry. Throws wright::FileError naming the file and line (or the fact)
// that cannot be read; nothing is taken then.
RecoveredJunkTree TakeUpJunkTree(const wright::RecoveryDocument& kept, const std::string& folderLabel);

} // namespace scrap

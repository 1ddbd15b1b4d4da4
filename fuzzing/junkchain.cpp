// A whole junk tree on any bytes: a small folder held in memory, its files separated by "~~" in the
// input and named _A.Junk, B.Junk, C.Junk ... in that order; the walk starts at _A.Junk. So next-file
// lines can name a file that is there, a missing one, the file itself or an earlier one (a loop), and a
// parent line can name a piece that was not read yet.
// Property: a tree the walk takes, saved as the editor saves it (renamed, one file per node), walks again
// into the same tree, and saving that gives the same files, byte for byte.
#include "fuzzcheck.h"
#include "junktree.h"
#include "paths.h"

#include <map>

namespace {

using Folder = std::map<std::string, std::string>;

const char* const kFolder = "Junk";

scrap::ChainFileSource SourceOf(const Folder& folder) {
    return [&folder](const std::string& path) {
        // The system takes a path only up to a NUL byte: a name holding one would open another file.
        FUZZ_CHECK(path.find('\0') == std::string::npos, "a path with a NUL byte is opened: " + path);
        auto it = folder.find(path);
        if (it == folder.end())
            throw wright::FileError("Cannot open \"" + path + "\": No such file or directory.");
        return it->second;
    };
}

Folder Split(const std::string& input) {
    Folder folder;
    size_t start = 0;
    for (int index = 0; index < 8; ++index) {
        size_t end = input.find("~~", start);
        std::string name = index == 0 ? "_A.Junk" : std::string(1, static_cast<char>('A' + index)) + ".Junk";
        folder[wright::JoinPath(kFolder, name)] =
            input.substr(start, end == std::string::npos ? end : end - start);
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return folder;
}

void CheckTreeShape(const scrap::JunkDocument& doc) {
    // A walk stops after its 301st file, one more than the editor lets a tree grow to.
    FUZZ_CHECK(doc.PieceCount() >= 1 && doc.PieceCount() <= scrap::JunkDocument::MaxPieces + 1, "piece count");
    FUZZ_CHECK(static_cast<int>(doc.Pieces().size()) == doc.PieceCount() + 1, "pieces beside the count");
    FUZZ_CHECK(doc.NodeCount() == doc.PieceCount(), "one node per piece");
    for (int n = 2; n <= doc.PieceCount(); ++n) {
        FUZZ_CHECK(doc.Piece(n).Parent >= 1 && doc.Piece(n).Parent < n, "piece " + std::to_string(n));
        FUZZ_CHECK(doc.Node(n).ParentNode == doc.Piece(n).Parent, "node " + std::to_string(n));
    }
}

// The files a save of the tree writes, as the editor names them after renaming the tree.
Folder SaveTree(scrap::JunkDocument& doc) {
    doc.RenameTree("A");
    scrap::SavePlan plan = scrap::PlanTreeSave(doc);
    FUZZ_CHECK(plan.refusal.empty() && !plan.emptyNameStop,
               "a renamed tree cannot be saved: " + plan.refusal);
    FUZZ_CHECK(static_cast<int>(plan.files.size()) == doc.NodeCount(), "one file per node");
    Folder out;
    for (const scrap::PlannedFile& f : plan.files) {
        try {
            out[wright::JoinPath(kFolder, f.baseName + ".Junk")] =
                scrap::JunkFileContent(doc.Piece(f.node), f.children, f.nextFile);
        } catch (const wright::FileError& e) {
            FUZZ_CHECK(false, std::string("a piece that was read cannot be written: ") + e.what());
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Folder folder = Split(fuzzing::Bytes(data, size));
    scrap::JunkDocument doc;
    scrap::ChainResult result = scrap::ReadJunkChain(kFolder, "_A.Junk", "A", doc, {}, SourceOf(folder));
    if (!result.taken) {
        FUZZ_CHECK(!result.message.empty(), "a refused tree without a message");
        return 0;
    }
    CheckTreeShape(doc);

    const Folder saved = SaveTree(doc);
    scrap::JunkDocument again;
    scrap::ChainResult second = scrap::ReadJunkChain(kFolder, "_A.Junk", "A", again, {}, SourceOf(saved));
    FUZZ_CHECK(second.taken, "a saved tree does not load: " + second.message);
    CheckTreeShape(again);
    FUZZ_CHECK(again.PieceCount() == doc.PieceCount(), "piece count after a save");
    for (int n = 1; n <= doc.PieceCount(); ++n) {
        const scrap::JunkPiece& a = doc.Piece(n);
        const scrap::JunkPiece& b = again.Piece(n);
        FUZZ_CHECK(a.LastIndex == b.LastIndex && a.Score == b.Score, "piece " + std::to_string(n));
        FUZZ_CHECK(a.Parent == b.Parent, "parent of piece " + std::to_string(n));
        for (int i = 0; i <= a.LastIndex; ++i)
            FUZZ_CHECK(a.Verts[i] == b.Verts[i], "piece " + std::to_string(n));
    }
    FUZZ_CHECK(SaveTree(again) == saved, "saving a tree read back changes its files");
    return 0;
}

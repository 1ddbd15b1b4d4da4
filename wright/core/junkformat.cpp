// .Junk trees through the junk editor's core: a tree is read from its root file along the chain.
#include "fileerror.h"
#include "findings.h"
#include "format.h"
#include "junkcanvas.h"
#include "junktree.h"
#include "numbers.h"
#include "paths.h"
#include "safefile.h"
#include "valueline.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <type_traits>

namespace wright::cli {

namespace {

using scrap::JunkDocument;
using scrap::JunkPiece;

bool IsRootName(const std::string& name) {
    return !name.empty() && name[0] == '_';
}

// A tree as its files hold it: the pieces in chain order (not renamed), and each piece's file.
struct LoadedTree {
    JunkDocument doc;
    std::vector<std::string> files; // files[n] is the file of piece n; files[0] unused
    std::string rootName;           // empty for a piece read alone
    std::string stopMessage;        // a self-reference or a loop that ended the chain early
    std::string lastNext;           // the next-file text of the last piece read
};

// Reads a tree from its root file (a name beginning with "_") along its chain, as the editor's Load
// does, or a piece's file alone. Throws wright::FileError.
LoadedTree LoadJunk(const std::string& path) {
    LoadedTree t;
    const std::string name = FileTitle(path);
    const std::string folder = FolderOf(path);
    if (IsRootName(name)) {
        t.rootName = scrap::RootNameFromOpened(name);
        scrap::ChainResult r = scrap::ReadJunkChain(folder, name, t.rootName, t.doc);
        if (!r.taken)
            throw FileError(r.message);
        t.stopMessage = r.message;
        // A chain that ran to its end names no further file; one that stopped early does.
        t.lastNext = "-none-";
        t.files.assign(1, "");
        t.files.push_back(path);
        for (int n = 2; n <= t.doc.PieceCount(); ++n)
            t.files.push_back(JoinPath(folder, t.doc.Node(n).Text));
        if (!t.stopMessage.empty()) {
            JunkPiece last;
            t.lastNext = scrap::ReadJunkFile(t.files.back(), last);
        }
    } else {
        t.doc.Clear();
        t.lastNext = scrap::ReadJunkFile(path, t.doc.Root());
        t.files = {"", path};
    }
    return t;
}

// The vertex lines of the file: every used slot but the closing copy.
std::vector<Changes::P> FileVertices(const JunkPiece& p) {
    std::vector<Changes::P> out;
    for (int i = 0; i < p.LastIndex && i < scrap::VertexSlots; ++i)
        out.push_back({static_cast<float>(p.Verts[i].x), static_cast<float>(p.Verts[i].y)});
    return out;
}

int32_t ParentLine(const JunkPiece& p) {
    return p.Parent - 1;
}

std::string PieceLabel(const LoadedTree& t, int n) {
    std::string title = FileTitle(t.files[n]);
    if (title.size() > 5)
        title.resize(title.size() - 5); // without ".Junk"
    return title;
}

// Warnings for one piece read whole. nextLine is the line of its next-file text, nextText that text.
void WarnPiece(const JunkPiece& piece, const std::string& file, int nextLine, const std::string& nextText,
               std::vector<Finding>& findings) {
    if (piece.LastIndex < 3) {
        int count = std::max<int>(piece.LastIndex, 0);
        findings.push_back({file, 1,
                            count == 0 ? std::string("the piece has no outline")
                                       : "the piece has no outline, only " + std::to_string(count) +
                                             (count == 1 ? " vertex" : " vertices"),
                            true});
    }
    if (nextLine > 0 && NeedsQuoting(nextText))
        findings.push_back({file, nextLine,
                            "the next-file name " + QuotedField(nextText) +
                                " needs quoting in the file (a comma or a leading blank); readers that do "
                                "not know quotes cut it",
                            true});
}

// Vertices far outside the editor's canvas, where the editor draws them (centre, offsets and all).
void WarnFarOutside(JunkDocument& doc, const std::vector<std::string>& files,
                    std::vector<Finding>& findings) {
    const int size = scrap::CanvasSize;
    scrap::BuildJunkCanvas(doc, size, size, ""); // works out every piece's screen points
    for (int n = 1; n <= doc.PieceCount() && n < static_cast<int>(files.size()); ++n) {
        const JunkPiece& p = doc.Piece(n);
        for (int v = 0; v < p.LastIndex && v < scrap::VertexSlots; ++v) {
            const wright::Pt at = p.ScreenPts[v];
            if (FarOutside(at.x, at.y, size, size)) {
                findings.push_back({files[n], 2 + v,
                                    "vertex " + std::to_string(v) + " is drawn at (" + std::to_string(at.x) +
                                        ", " + std::to_string(at.y) + "), far outside the " +
                                        std::to_string(size) + " x " + std::to_string(size) + " canvas",
                                    true});
                break; // one per piece says enough
            }
        }
    }
}

// The line of the next-file text of a piece's file; 0 when it cannot be read again.
int NextFileLine(const std::string& path) {
    try {
        JunkPiece piece;
        int line = 0;
        scrap::ReadJunkFile(path, piece, &line);
        return line;
    } catch (const std::exception&) {
        return 0;
    }
}

// Whole-number fields of a piece's file that hold a fraction, which the reader rounds: the vertex count
// (line 1), the children (two lines above the next-file line), the parent and the score (the two lines
// below it). Looked for only in a file laid out one value a line, as the editor writes it.
void WarnRounded(const std::string& path, const std::string& nextText, std::vector<Finding>& findings) {
    const int next = NextFileLine(path);
    std::string content;
    try {
        content = ReadWholeFile(path);
    } catch (const std::exception&) {
        return;
    }
    std::vector<std::string> lines;
    for (size_t at = 0; at < content.size();) {
        size_t end = std::min(content.find_first_of("\r\n", at), content.size());
        lines.push_back(content.substr(at, end - at));
        at = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    auto field = [&](int line) {
        std::string text = lines[static_cast<size_t>(line - 1)];
        text = text.substr(0, text.find(','));
        const size_t first = text.find_first_not_of(" \t");
        return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    };
    if (next < 3 || next + 2 > static_cast<int>(lines.size()))
        return;
    std::string named = field(next);
    if (named.size() >= 2 && named.front() == '"')
        named = named.substr(1, named.size() - 2);
    if (named != nextText)
        return;
    const std::pair<int, const char*> wholes[] = {{1, "the number of vertex lines minus one"},
                                                  {next - 2, "the number of children"},
                                                  {next + 1, "the parent position"},
                                                  {next + 2, "the score"}};
    for (const auto& [line, what] : wholes) {
        const std::string text = field(line);
        const auto value = ParseNumber(text);
        if (value && *value != std::floor(*value) && std::fabs(*value) < 1e9)
            findings.push_back(
                {path, line, NotWholeWarning(what, text, static_cast<int32_t>(RoundHalfEven(*value))), true});
    }
}

class Junk : public Format {
public:
    std::string Name() const override { return "junk"; }
    std::string Extension() const override { return ".Junk"; }

    size_t Check(const std::vector<std::string>& files, std::vector<Finding>& findings) const override {
        std::set<std::string> checked;
        // A tree lives in one folder: walk every root file's chain there, then read the files that no
        // chain reached on their own.
        std::map<std::string, std::vector<std::string>> byFolder;
        for (const std::string& f : files)
            byFolder[FolderOf(f)].push_back(f);
        for (auto& [folder, inFolder] : byFolder) {
            std::set<std::string> reached;
            bool broken = false;
            for (const std::string& path : inFolder)
                if (IsRootName(FileTitle(path)))
                    broken = !CheckTree(path, reached, findings, checked) || broken;
            // Behind a broken chain, or a root file of the folder that was not named, the files a tree
            // would reach are unknown: they are read, not called strays.
            const bool knowsTrees = !broken && EveryRootNamed(folder, inFolder);
            for (const std::string& path : inFolder)
                if (!reached.count(FileTitle(path)))
                    CheckAlone(path, knowsTrees, findings, checked);
        }
        return checked.size();
    }

    Json Dump(const std::string& path) const override {
        LoadedTree t = LoadJunk(path);
        Json pieces = Json::Array();
        for (int n = 1; n <= t.doc.PieceCount(); ++n) {
            const JunkPiece& p = t.doc.Piece(n);
            std::string next = n < t.doc.PieceCount() ? t.doc.Node(n + 1).Text : t.lastNext;
            Json piece = Json::Object();
            piece.Add("file", Json::String(FileTitle(t.files[n])));
            // The piece's stored fields in the file's order; the next-file text stands before the parent.
            scrap::ForEachStoredField([&](const auto& field) {
                const auto& value = p.*field.member;
                using V = std::remove_cvref_t<decltype(value)>;
                const std::string_view key = field.dumpKey;
                if (key.empty())
                    return; // given with another field
                if constexpr (!std::is_arithmetic_v<V>) {
                    Json verts = Json::Array();
                    for (const Changes::P& v : FileVertices(p))
                        verts.Push(std::move(Json::Array()
                                                 .Push(Json::Number(static_cast<int32_t>(v.x)))
                                                 .Push(Json::Number(static_cast<int32_t>(v.y)))));
                    piece.Add(field.dumpKey, std::move(verts));
                } else if (std::string_view(field.name) == "OffsetX") {
                    piece.Add(
                        field.dumpKey,
                        std::move(Json::Array().Push(Json::Number(p.OffsetX)).Push(Json::Number(p.OffsetY))));
                } else if (std::string_view(field.name) == "Parent") {
                    piece.Add("next", Json::String(next));
                    piece.Add(field.dumpKey, Json::Number(ParentLine(p)));
                } else if constexpr (std::is_floating_point_v<V>) {
                    piece.Add(field.dumpKey, Json::Number(value));
                } else {
                    piece.Add(field.dumpKey, Json::Number(int32_t{value}));
                }
            });
            pieces.Push(std::move(piece));
        }
        Json out = Json::Object();
        out.Add("format", Json::String(Name()));
        if (!t.rootName.empty() || IsRootName(FileTitle(path)))
            out.Add("tree", Json::String(t.rootName));
        out.Add("pieces", std::move(pieces));
        return out;
    }

    std::vector<std::string> Diff(const std::string& a, const std::string& b) const override {
        LoadedTree ta = LoadJunk(a), tb = LoadJunk(b);
        Changes changes;
        if (ta.rootName != tb.rootName && !ta.rootName.empty() && !tb.rootName.empty())
            changes.Line("tree renamed from " + Quoted(ta.rootName) + " to " + Quoted(tb.rootName));
        const int common = std::min(ta.doc.PieceCount(), tb.doc.PieceCount());
        auto parentName = [](const LoadedTree& t, const JunkPiece& p) {
            int n = p.Parent;
            return n >= 1 && n <= t.doc.PieceCount() ? PieceLabel(t, n) : "piece " + std::to_string(n);
        };
        for (int n = 1; n <= common; ++n) {
            const JunkPiece& pa = ta.doc.Piece(n);
            const JunkPiece& pb = tb.doc.Piece(n);
            const std::string label = PieceLabel(tb, n);
            const std::string prefix = label + ": ";
            if (PieceLabel(ta, n) != label && ta.rootName == tb.rootName)
                changes.Line("piece " + std::to_string(n) + ": file " + Quoted(PieceLabel(ta, n)) +
                             " is now " + Quoted(label));
            // The piece's stored fields in the file's order.
            scrap::ForEachStoredField([&](const auto& field) {
                const auto& a = pa.*field.member;
                const auto& b = pb.*field.member;
                using V = std::remove_cvref_t<decltype(a)>;
                const std::string_view what = field.diffLabel;
                if (what.empty())
                    return; // given with another field
                if constexpr (!std::is_arithmetic_v<V>) {
                    changes.Points(prefix, field.diffLabel, FileVertices(pa), FileVertices(pb));
                } else if (std::string_view(field.name) == "OffsetX") {
                    std::string from = PointText(pa.OffsetX, pa.OffsetY),
                                to = PointText(pb.OffsetX, pb.OffsetY);
                    if (from != to)
                        changes.Line(prefix + field.diffLabel + " moved from " + from + " to " + to);
                } else if (std::string_view(field.name) == "Parent") {
                    if (n > 1)
                        changes.Value(prefix, field.diffLabel, parentName(ta, pa), parentName(tb, pb));
                } else if constexpr (std::is_floating_point_v<V>) {
                    changes.Value(prefix, field.diffLabel, a, b);
                } else {
                    changes.Value(prefix, field.diffLabel, int32_t{a}, int32_t{b});
                }
            });
        }
        for (int n = common + 1; n <= tb.doc.PieceCount(); ++n)
            changes.Line(PieceLabel(tb, n) + ": added, below " + parentName(tb, tb.doc.Piece(n)) + ", with " +
                         std::to_string(FileVertices(tb.doc.Piece(n)).size()) + " vertices");
        for (int n = common + 1; n <= ta.doc.PieceCount(); ++n)
            changes.Line(PieceLabel(ta, n) + ": removed");
        return changes.Take();
    }

    Size CanvasSize() const override { return {scrap::CanvasSize, scrap::CanvasSize}; }
    bool DrawsAnySize() const override { return true; }

    // What the editor shows after loading the tree: renamed, the root current.
    Picture Render(const std::string& path, Size size) const override {
        LoadedTree t = LoadJunk(path);
        if (!t.rootName.empty())
            t.doc.RenameTree(t.rootName);
        (void)t.doc.SetCurrentPiece(1);
        Picture picture;
        picture.size = size;
        picture.drawing = scrap::BuildJunkCanvas(t.doc, size.width, size.height, "");
        return picture;
    }

private:
    // Gives false when the chain broke off at a fault.
    static bool CheckTree(const std::string& rootPath, std::set<std::string>& reached,
                          std::vector<Finding>& findings, std::set<std::string>& checked) {
        const std::string folder = FolderOf(rootPath);
        const std::string rootFile = FileTitle(rootPath);
        JunkDocument doc;
        std::vector<std::string> names{""}; // names[n]: the file of piece n
        names.push_back(rootFile);
        scrap::ChainResult r =
            scrap::ReadJunkChain(folder, rootFile, scrap::RootNameFromOpened(rootFile), doc, [&](int piece) {
                if (piece >= 2)
                    names.push_back(doc.Node(piece).Text);
            });
        const int read = static_cast<int>(names.size()) - 1;
        for (int n = 1; n <= read; ++n) {
            reached.insert(names[n]);
            checked.insert(JoinPath(folder, names[n]));
        }
        if (!r.taken) {
            Finding f = FaultFrom(std::runtime_error(r.message), JoinPath(folder, rootFile));
            std::error_code ec;
            if (f.line == 0 && read >= 1 && !std::filesystem::exists(f.file, ec)) {
                // A missing file is the fault of the line that names it.
                const std::string referrer = JoinPath(folder, names[read]);
                f = {referrer, NextFileLine(referrer),
                     "the next-file line names " + QuotedField(FileTitle(f.file)) +
                         ", which does not exist in this folder"};
            }
            findings.push_back(f);
            // The file at fault is told about once, here.
            reached.insert(FileTitle(f.file));
            if (std::filesystem::exists(f.file, ec))
                checked.insert(f.file);
            return false;
        }
        std::vector<std::string> paths{""};
        for (int n = 1; n <= doc.PieceCount(); ++n)
            paths.push_back(JoinPath(folder, names[n]));
        if (!r.message.empty())
            findings.push_back(ChainStop(r.message, names, paths, doc.PieceCount()));
        for (int n = 1; n <= doc.PieceCount(); ++n) {
            std::string nextText = n < doc.PieceCount() ? names[n + 1] : "-none-";
            WarnRounded(paths[n], nextText, findings);
            WarnPiece(doc.Piece(n), paths[n], NeedsQuoting(nextText) ? NextFileLine(paths[n]) : 0, nextText,
                      findings);
        }
        WarnFarOutside(doc, paths, findings);
        return true;
    }

    // Where a chain that stopped early goes wrong: a file naming itself, a next-file line that goes
    // back to a file read before, or a tree longer than the editor reads.
    static Finding ChainStop(const std::string& message, const std::vector<std::string>& names,
                             const std::vector<std::string>& paths, int count) {
        const std::string& last = paths[count];
        if (message.rfind("Junk file references itself", 0) == 0)
            return {last, NextFileLine(last),
                    "the next-file line names this very file: the tree ends here, and the editor complains "
                    "on every load"};
        std::set<std::string> seen;
        for (int n = 1; n < count; ++n) {
            seen.insert(names[n]);
            if (seen.count(names[n + 1]))
                return {paths[n], NextFileLine(paths[n]),
                        "the next-file line names " + QuotedField(names[n + 1]) +
                            ", which the chain has read before: the chain loops"};
        }
        return {last, 0,
                "the chain goes on past " + std::to_string(count) + " files, more than the editor reads"};
    }

    // Whether every root file in the folder is among the files named.
    static bool EveryRootNamed(const std::string& folder, const std::vector<std::string>& named) {
        std::set<std::string> titles;
        for (const std::string& path : named)
            titles.insert(FileTitle(path));
        std::error_code ec;
        std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const std::string title = it->path().filename().string();
            if (IsRootName(title) && FormatOf(title) == &JunkFormat() && !titles.count(title))
                return false;
        }
        return !ec;
    }

    // A file no tree in its folder reaches: read on its own.
    static void CheckAlone(const std::string& path, bool warnStray, std::vector<Finding>& findings,
                           std::set<std::string>& checked) {
        checked.insert(path);
        JunkDocument doc;
        doc.Clear();
        int nextLine = 0;
        std::string next;
        try {
            next = scrap::ReadJunkFile(path, doc.Root(), &nextLine);
        } catch (const std::exception& e) {
            findings.push_back(FaultFrom(e, path));
            return;
        }
        if (warnStray && !IsRootName(FileTitle(path)))
            findings.push_back(
                {path, 0, "no tree in this folder reaches this piece: no root file's chain names it", true});
        WarnRounded(path, next, findings);
        WarnPiece(doc.Root(), path, nextLine, next, findings);
        WarnFarOutside(doc, {"", path}, findings);
    }
};

} // namespace

const Format& JunkFormat() {
    static const Junk format;
    return format;
}

} // namespace wright::cli

#include "junkrecovery.h"

#include "fileerror.h"
#include "junktree.h"
#include "paths.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <type_traits>

namespace scrap {

namespace {

// The longest file name the folders of an entry take.
constexpr size_t MaxFileName = 255;

using Files = std::vector<std::pair<std::string, std::string>>;

// Files under names of their own, for a tree whose node texts a save would refuse.
SavePlan StandInPlan(const JunkDocument& doc) {
    const int count = doc.NodeCount();
    auto name = [](int node) {
        return node == 1 ? std::string("_Recovered") : "Recovered_" + std::to_string(node);
    };
    SavePlan plan;
    for (int i = 1; i <= count; ++i)
        plan.files.push_back(
            PlannedFile{i, name(i), doc.Piece(i).Children, i < count ? name(i + 1) + ".Junk" : "-none-"});
    return plan;
}

// The tree's files, named as a save names them when every node gives a name of its own.
Files TreeFiles(const JunkDocument& doc) {
    const SavePlan plan = PlanTreeSave(doc);
    if (plan.refusal.empty() && !plan.emptyNameStop &&
        static_cast<int>(plan.files.size()) == doc.NodeCount()) {
        try {
            Files files = PlannedFileContents(doc, plan);
            std::set<std::string> names;
            bool usable = true;
            for (const auto& [name, content] : files)
                usable = usable && name.size() <= MaxFileName && names.insert(name).second;
            if (usable)
                return files;
        } catch (const wright::FileError&) {
            // A next-file text the format cannot carry: the stand-in names can.
        }
    }
    return PlannedFileContents(doc, StandInPlan(doc));
}

// The fact's whole text as a number of the field's kind; false, leaving value alone, for any other text.
template <typename T> bool ParseWhole(std::string_view text, T& value) {
    const std::optional<T> read = wright::ReadFactNumber<T>(text);
    if (read)
        value = *read;
    return read.has_value();
}

// What of a piece its file does not give back, as "Name=value" words: fields by name, vertex slots
// as "v<slot>=x,y". Empty when the file gives the piece back whole.
std::string PieceRemainder(const JunkPiece& kept, const JunkPiece& read) {
    std::string out;
    auto add = [&out](const std::string& word) { out += (out.empty() ? "" : " ") + word; };
    ForEachStoredField([&](const auto& f) {
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(kept.*f.member)>>) {
            if (!(kept.*f.member == read.*f.member))
                add(std::string(f.name) + "=" + wright::FactNumber(kept.*f.member));
        }
    });
    for (int v = 0; v < VertexSlots; ++v) {
        if (kept.Verts[v] == read.Verts[v])
            continue;
        // Appended, not "v" + text: GCC 12 misreads that form in Release builds (-Wrestrict).
        std::string word = "v";
        word.append(std::to_string(v)).append("=").append(wright::FactNumber(kept.Verts[v].x));
        word.append(",").append(wright::FactNumber(kept.Verts[v].y));
        add(word);
    }
    return out;
}

// Puts the remainder back into the piece its file gave; false when a word cannot be read.
bool ApplyRemainder(const std::string& remainder, JunkPiece& piece) {
    size_t at = 0;
    while (at < remainder.size()) {
        size_t end = remainder.find(' ', at);
        if (end == std::string::npos)
            end = remainder.size();
        const std::string_view word(remainder.data() + at, end - at);
        at = end + 1;
        const size_t equals = word.find('=');
        if (equals == std::string_view::npos)
            return false;
        const std::string_view key = word.substr(0, equals);
        const std::string_view value = word.substr(equals + 1);
        bool known = false, readable = true;
        ForEachStoredField([&](const auto& f) {
            if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(piece.*f.member)>>) {
                if (!known && key == f.name) {
                    known = true;
                    readable = ParseWhole(value, piece.*f.member);
                }
            }
        });
        if (!readable)
            return false;
        if (!known && key.size() > 1 && key[0] == 'v') {
            int slot = -1;
            const size_t comma = value.find(',');
            if (!ParseWhole(key.substr(1), slot) || slot < 0 || slot >= VertexSlots ||
                comma == std::string_view::npos || !ParseWhole(value.substr(0, comma), piece.Verts[slot].x) ||
                !ParseWhole(value.substr(comma + 1), piece.Verts[slot].y))
                return false;
            known = true;
        }
        if (!known)
            return false;
    }
    return true;
}

// Why piece n, with its rest put back, is no piece a load of its file gives; empty when it is one.
std::string PieceFault(const JunkDocument& doc, int n) {
    const JunkPiece& piece = doc.Piece(n);
    if (piece.LastIndex < -1 || piece.LastIndex > MaxLastIndex)
        return "a last vertex slot of " + std::to_string(piece.LastIndex) +
               ", where a piece has slots 0 to " + std::to_string(MaxLastIndex);
    // Below the root, a piece hangs from one read before it, as a load insists; the root may hang from 0.
    const int parent = piece.Parent;
    if (n == 1 ? parent < 0 : parent < 1 || parent >= n)
        return "the parent " + std::to_string(parent) + ", which is no piece before it";
    std::string fault;
    ForEachStoredField([&](const auto& f) {
        if constexpr (std::is_floating_point_v<std::remove_cvref_t<decltype(piece.*f.member)>>) {
            if (fault.empty() && !std::isfinite(piece.*f.member))
                fault = std::string("a ") + f.name + " that is no number";
        }
    });
    return fault;
}

} // namespace

wright::RecoveryDocument KeepJunkTree(const JunkDocument& doc, const JunkWindowFacts& window) {
    wright::RecoveryDocument kept;
    kept.files = TreeFiles(doc);
    kept.facts = {{"nameBox", window.NameBox},       {"rootName", window.RootName},
                  {"openedName", window.OpenedName}, {"folder", window.Folder},
                  {"caption", window.Caption},       {"current", std::to_string(doc.CurrentPiece())}};
    for (int n = 1; n <= doc.NodeCount(); ++n)
        kept.facts.emplace_back("node" + std::to_string(n), doc.Node(n).Text);
    for (size_t i = 0; i < window.Chain.size(); ++i)
        kept.facts.emplace_back("chainFile" + std::to_string(i + 1), window.Chain[i]);
    for (int n = 1; n <= doc.NodeCount(); ++n) {
        const auto& [name, content] = kept.files[static_cast<size_t>(n - 1)];
        JunkPiece read;
        ReadJunkText(name, content, read);
        std::string remainder = PieceRemainder(doc.Piece(n), read);
        if (!remainder.empty())
            kept.facts.emplace_back("piece" + std::to_string(n), std::move(remainder));
    }
    return kept;
}

RecoveredJunkTree TakeUpJunkTree(const wright::RecoveryDocument& kept, const std::string& folderLabel) {
    if (kept.files.empty())
        throw wright::FileError("The recovered work in \"" + folderLabel + "\" holds no Junk file.");
    std::map<std::string, const std::string*> byPath;
    for (const auto& [name, content] : kept.files)
        byPath[wright::JoinPath(folderLabel, name)] = &content;
    const ChainFileSource source = [&byPath](const std::string& path) -> std::string {
        auto found = byPath.find(path);
        if (found == byPath.end())
            throw wright::FileError("Cannot read \"" + path + "\": the recovered work holds no such file.");
        return *found->second;
    };

    RecoveredJunkTree recovered;
    JunkDocument& doc = recovered.Doc;
    const ChainResult result = ReadJunkChain(folderLabel, kept.files.front().first, "", doc, {}, source);
    if (!result.taken)
        throw wright::FileError(result.message);
    // A whole tree's chain reads every file of the entry; one that stops early lost pieces.
    if (doc.NodeCount() != static_cast<int>(kept.files.size()))
        throw wright::FileError(
            "The recovered work in \"" + folderLabel + "\" is not whole: its chain of files " + "reads " +
            std::to_string(doc.NodeCount()) + " of its " + std::to_string(kept.files.size()) + " files." +
            (result.message.empty() ? "" : "\r" + result.message));

    auto bad = [&folderLabel](const std::string& what) {
        return wright::FileError("The recovered work in \"" + folderLabel + "\" cannot be read: " + what +
                                 ".");
    };
    for (int n = 1; n <= doc.NodeCount(); ++n) {
        const std::string* text = kept.FindFact("node" + std::to_string(n));
        if (!text)
            throw bad("it lacks the name of node " + std::to_string(n));
        doc.SetNodeText(n, *text);
    }
    for (const auto& [key, value] : kept.facts) {
        if (key.rfind("piece", 0) != 0)
            continue;
        int n = 0;
        if (!ParseWhole(std::string_view(key).substr(5), n) || n < 1 || n > doc.NodeCount() ||
            !ApplyRemainder(value, doc.Piece(n)))
            throw bad("the fact \"" + key + "\" does not read as the rest of a piece");
        // What the file would refuse, the rest may not bring in either: a later save would write a tree
        // that no load takes back.
        if (std::string why = PieceFault(doc, n); !why.empty())
            throw bad("the fact \"" + key + "\" gives piece " + std::to_string(n) + " " + why);
    }
    int current = 1;
    if (const std::string* fact = kept.FindFact("current");
        !fact || !ParseWhole(std::string_view(*fact), current) || !doc.SetCurrentPiece(current))
        (void)doc.SetCurrentPiece(1);

    recovered.Window = JunkWindowFacts{kept.Fact("nameBox"), kept.Fact("rootName"), kept.Fact("openedName"),
                                       kept.Fact("folder"),  kept.Fact("caption"),  {}};
    for (int i = 1; const std::string* file = kept.FindFact("chainFile" + std::to_string(i)); ++i)
        recovered.Window.Chain.push_back(*file);
    return recovered;
}

} // namespace scrap

#include "junkdocument.h"

#include "numbers.h"

#include <algorithm>

namespace scrap {

bool SamePiece(const JunkPiece& a, const JunkPiece& b) {
    return a.Verts == b.Verts && a.LastIndex == b.LastIndex && a.Level == b.Level &&
           a.Children == b.Children && a.OffsetX == b.OffsetX && a.OffsetY == b.OffsetY &&
           a.Scale == b.Scale && a.Parent == b.Parent && a.Score == b.Score && a.Odds == b.Odds &&
           a.HitPoints == b.HitPoints;
}

bool JunkSnapshot::operator==(const JunkSnapshot& other) const {
    if (PieceCount != other.PieceCount || !Pieces || !other.Pieces || !Nodes || !other.Nodes)
        return PieceCount == other.PieceCount && !Pieces == !other.Pieces && !Nodes == !other.Nodes;
    if (Nodes != other.Nodes && *Nodes != *other.Nodes)
        return false;
    if (Pieces == other.Pieces)
        return true;
    return std::equal(Pieces->begin(), Pieces->end(), other.Pieces->begin(), other.Pieces->end(),
                      [](const auto& a, const auto& b) { return a == b || SamePiece(*a, *b); });
}

JunkSnapshot JunkDocument::Snapshot(const JunkSnapshot& last) const {
    JunkSnapshot snapshot;
    snapshot.PieceCount = PieceCount;
    snapshot.CurrentPiece = CurrentPiece;
    snapshot.Nodes = last.Nodes && *last.Nodes == Nodes
                         ? last.Nodes
                         : std::make_shared<const std::vector<TreeNode>>(Nodes);
    const auto* before = last.Pieces.get();
    auto pieces = std::make_shared<std::vector<std::shared_ptr<const JunkPiece>>>();
    pieces->reserve(Pieces.size());
    bool allShared = before && before->size() == Pieces.size();
    for (size_t i = 0; i < Pieces.size(); ++i) {
        // A deleted chunk moves the pieces after it down: look where they stood, too.
        std::shared_ptr<const JunkPiece> same;
        if (before) {
            for (size_t j : {i, i + 1, i + 2}) {
                if (j < before->size() && SamePiece(*(*before)[j], Pieces[i])) {
                    same = (*before)[j];
                    break;
                }
            }
        }
        allShared = allShared && same && same == (*before)[i];
        pieces->push_back(same ? std::move(same) : std::make_shared<const JunkPiece>(Pieces[i]));
    }
    if (allShared)
        snapshot.Pieces = last.Pieces;
    else
        snapshot.Pieces = std::move(pieces);
    return snapshot;
}

void JunkDocument::Restore(const JunkSnapshot& snapshot) {
    if (!snapshot.Pieces || !snapshot.Nodes)
        return;
    Pieces.clear();
    Pieces.reserve(snapshot.Pieces->size());
    for (const auto& piece : *snapshot.Pieces)
        Pieces.push_back(*piece);
    Nodes = *snapshot.Nodes;
    PieceCount = snapshot.PieceCount;
    CurrentPiece = snapshot.CurrentPiece;
}

int JunkDocument::FindNode(const std::string& text) const {
    for (int n = 1; n <= NodeCount(); ++n)
        if (Nodes[n].Text == text)
            return n;
    return 0;
}

bool JunkDocument::IsInSubtree(int n, int ancestor) const {
    // Parents always have lower numbers than their children, so the walk up ends.
    while (n > 0) {
        if (n == ancestor)
            return true;
        n = Nodes[n].ParentNode;
    }
    return false;
}

void JunkDocument::StartEmptyTree() {
    Nodes.assign(2, TreeNode{});
    Nodes[1] = TreeNode{"My Junk", 0, 0};
    PieceCount = 1;
    Pieces.assign(2, JunkPiece{});
}

void JunkDocument::StartNewTree() {
    StartEmptyTree();
    JunkPiece& root = Pieces[1];
    root.Scale = 1;
    root.Odds = 1;
    root.HitPoints = 10;
    root.Score = 10;
    CurrentPiece = 1;
}

int JunkDocument::AddChunk(int parentNode, const std::string& name) {
    if (parentNode < 1 || parentNode > NodeCount() || NodeCount() >= MaxPieces)
        return 0;
    Nodes.push_back(TreeNode{"New Junk", 0, parentNode});
    int a = NodeCount();
    ++PieceCount;
    Pieces.resize(PieceCount + 1);
    // The new piece hangs from the node it was added under, so the tree saved is the tree shown.
    Pieces[a].Parent = static_cast<int16_t>(parentNode);
    Pieces[a].Scale = Root().Scale;
    RenameTree(name);
    return a;
}

void JunkDocument::DeleteChunk(int node) {
    if (node <= 1 || node > NodeCount())
        return;
    const int count = NodeCount();
    // New number of every node that stays; 0 for those removed.
    std::vector<int> renumber(count + 1, 0);
    int next = 0;
    for (int n = 1; n <= count; ++n)
        renumber[n] = IsInSubtree(n, node) ? 0 : ++next;

    std::vector<TreeNode> nodes(1);
    std::vector<JunkPiece> pieces(1, Pieces[0]);
    for (int n = 1; n <= count; ++n) {
        if (!renumber[n])
            continue;
        TreeNode t = Nodes[n];
        t.ParentNode = renumber[t.ParentNode];
        nodes.push_back(t);
        JunkPiece p = Pieces[n];
        // The parent of a piece that stays stays too: what goes is a whole subtree.
        if (p.Parent >= 1 && p.Parent <= count)
            p.Parent = static_cast<int16_t>(renumber[p.Parent]);
        pieces.push_back(p);
    }
    int current = CurrentPiece;
    if (current >= 1 && current <= count)
        current = renumber[current] ? renumber[current] : renumber[Nodes[node].ParentNode];
    Nodes = std::move(nodes);
    Pieces = std::move(pieces);
    PieceCount = static_cast<int16_t>(NodeCount());
    CurrentPiece = static_cast<int16_t>(current);
}

void JunkDocument::RenameTree(const std::string& name) {
    const int count = NodeCount();
    if (count < 1)
        return;
    Nodes[1].Text = name;
    for (int n = 2; n <= count; ++n) {
        Nodes[n].Tag = Nodes[Nodes[n].ParentNode].Tag + 1;
        if (n < static_cast<int>(Pieces.size()))
            Pieces[n].Level = static_cast<float>(Nodes[n].Tag);
    }
    for (int n = 2; n <= count; ++n) {
        int level = Nodes[Nodes[n].ParentNode].Tag + 1;
        int k = 0;
        for (int m = 2; m <= n; ++m)
            if (Nodes[m].Tag == level)
                ++k;
        Nodes[n].Text = name + "_" + wright::FormatTwoDigits(level) + "_" + wright::FormatTwoDigits(k);
        Nodes[n].Tag = level;
        if (n < static_cast<int>(Pieces.size()))
            Pieces[n].Scale = Root().Scale;
    }
}

} // namespace scrap

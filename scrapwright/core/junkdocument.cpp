#include "junkdocument.h"

#include "numbers.h"

namespace scrap {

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

/*
 * Keeps two parallel tables, nodes and pieces, both indexed from 1 with slot 0 unused, and changes
 * them together so that node n and piece n stay paired. New and Clear build a tree, as do the load
 * calls TakeReadRoot then AddReadPiece. AddChunk and DeleteChunk grow and prune the tree, and
 * RenameTree derives every non-root node's text and level from its shape. Snapshot and Restore
 * carry the tree to and from the undo history, sharing unchanged pieces by pointer.
 */
#include "junkdocument.h"

#include "numbers.h"

#include <algorithm>

namespace scrap {

bool JunkSnapshot::operator==(const JunkSnapshot& other) const {
    // When the counts differ or any table is missing, only the counts and which tables are missing
    // are compared. CurrentPiece, NameBox and Emptied never take part.
    if (PieceCount != other.PieceCount || !Pieces || !other.Pieces || !Nodes || !other.Nodes)
        return PieceCount == other.PieceCount && !Pieces == !other.Pieces && !Nodes == !other.Nodes;
    if (Nodes != other.Nodes && *Nodes != *other.Nodes)
        return false;
    if (Pieces == other.Pieces)
        return true;
    // Different lengths compare unequal; each pair is checked first by pointer, then by stored
    // values through SamePiece.
    return std::equal(Pieces->begin(), Pieces->end(), other.Pieces->begin(), other.Pieces->end(),
                      [](const auto& a, const auto& b) { return a == b || SamePiece(*a, *b); });
}

JunkSnapshot JunkDocument::Snapshot(const JunkSnapshot& last) const {
    JunkSnapshot snapshot;
    snapshot.PieceCount = pieceCount_;
    snapshot.CurrentPiece = currentPiece_;
    // The node table is shared when it equals the last one, so an edit to pieces alone adds no
    // node copy.
    snapshot.Nodes = last.Nodes && *last.Nodes == nodes_
                         ? last.Nodes
                         : std::make_shared<const std::vector<TreeNode>>(nodes_);
    const auto* before = last.Pieces.get();
    auto pieces = std::make_shared<std::vector<std::shared_ptr<const JunkPiece>>>();
    pieces->reserve(pieces_.size());
    bool allShared = before && before->size() == pieces_.size();
    for (size_t i = 0; i < pieces_.size(); ++i) {
        // A deleted chunk moves the pieces after it down: look where they stood, too.
        std::shared_ptr<const JunkPiece> same;
        if (before) {
            // The search looks only two places ahead, so a piece that moved down by more than two
            // positions is copied afresh. Position i is tried first.
            for (size_t j : {i, i + 1, i + 2}) {
                if (j < before->size() && SamePiece(*(*before)[j], pieces_[i])) {
                    same = (*before)[j];
                    break;
                }
            }
        }
        // The whole vector is reused only when the sizes match and every piece is the same pointer
        // at the same position.
        allShared = allShared && same && same == (*before)[i];
        pieces->push_back(same ? std::move(same) : std::make_shared<const JunkPiece>(pieces_[i]));
    }
    if (allShared)
        snapshot.Pieces = last.Pieces;
    else
        snapshot.Pieces = std::move(pieces);
    return snapshot;
}

void JunkDocument::Restore(const JunkSnapshot& snapshot) {
    const auto& pieces = snapshot.Pieces;
    const auto& nodes = snapshot.Nodes;
    // Only a whole tree is taken: a root, a piece for every node, a current piece within.
    if (!pieces || !nodes || nodes->size() < 2 || pieces->size() != nodes->size() ||
        snapshot.PieceCount != static_cast<int>(nodes->size()) - 1 || snapshot.CurrentPiece < 1 ||
        snapshot.CurrentPiece > snapshot.PieceCount)
        return;
    // Position 0 is taken from the snapshot too; NameBox and Emptied are not read here.
    pieces_.clear();
    pieces_.reserve(pieces->size());
    for (const auto& piece : *pieces)
        pieces_.push_back(*piece);
    nodes_ = *nodes;
    pieceCount_ = snapshot.PieceCount;
    currentPiece_ = snapshot.CurrentPiece;
}

bool JunkDocument::SetCurrentPiece(int n) {
    if (n < 1 || n > NodeCount())
        return false;
    currentPiece_ = static_cast<int16_t>(n);
    return true;
}

int JunkDocument::FindNode(const std::string& text) const {
    for (int n = 1; n <= NodeCount(); ++n)
        if (nodes_[n].Text == text)
            return n;
    return 0;
}

bool JunkDocument::IsInSubtree(int n, int ancestor) const {
    // Parents always have lower numbers than their children, so the walk up ends.
    while (n > 0) {
        if (n == ancestor)
            return true;
        // The root's ParentNode of 0 stops the walk. Node 5 under 2 under 1 visits 5, 2 and 1, so
        // ancestor 2 or 1 gives true and ancestor 3 gives false.
        n = nodes_[n].ParentNode;
    }
    return false;
}

void JunkDocument::Clear() {
    nodes_.assign(2, TreeNode{});
    nodes_[1] = TreeNode{"My Junk", 0, 0};
    pieceCount_ = 1;
    pieces_.assign(2, JunkPiece{});
    currentPiece_ = 1;
}

void JunkDocument::New() {
    Clear();
    JunkPiece& root = pieces_[1];
    root.Scale = 1;
    root.Odds = 1;
    root.HitPoints = 10;
    root.Score = 10;
}

bool JunkDocument::TakeReadRoot(const std::string& rootText, const JunkPiece& piece) {
    Clear();
    nodes_[1].Text = rootText;
    pieces_[1] = piece;
    return true;
}

bool JunkDocument::AddReadPiece(const std::string& text, const JunkPiece& piece) {
    const int n = NodeCount() + 1;
    // A piece hangs below one read before it: one naming itself would make a node its own ancestor.
    if (piece.Parent < 1 || piece.Parent >= n || n > MaxReadPieces)
        return false;
    // Node number and piece position coincide, so the piece's Parent serves directly as the parent
    // node. The node's Tag stays 0 here.
    nodes_.push_back(TreeNode{text, 0, piece.Parent});
    pieces_.push_back(piece);
    ++pieceCount_;
    return true;
}

void JunkDocument::SetNodeText(int n, const std::string& text) {
    if (n < 1 || n > NodeCount())
        return;
    TreeNode& node = nodes_[static_cast<size_t>(n)];
    node.Text = text;
    // The level comes from the parent's tag, so setting nodes in rising order, parents first,
    // gives correct levels throughout.
    node.Tag = n == 1 ? 0 : nodes_[static_cast<size_t>(node.ParentNode)].Tag + 1;
}

JunkDocument::AddedChunk JunkDocument::AddChunk(int parentNode, const std::string& name) {
    if (parentNode < 1 || parentNode > NodeCount())
        return {0, wright::Refusal::Because("There is no node " + std::to_string(parentNode) +
                                            " to add a chunk under; no chunk was added.")};
    // A load reads no more pieces than this, so a larger tree would not come back whole.
    if (NodeCount() >= MaxPieces)
        return {0, wright::Refusal::Because("This tree already holds " + std::to_string(MaxPieces) +
                                            " pieces, the most a tree can hold and still load back; no "
                                            "chunk was added.")};
    // Node and piece are appended together. Resizing to pieceCount_ + 1 adds one zeroed piece at
    // position a while the piece table holds pieceCount_ + 1 entries.
    nodes_.push_back(TreeNode{"New Junk", 0, parentNode});
    int a = NodeCount();
    ++pieceCount_;
    pieces_.resize(static_cast<size_t>(pieceCount_) + 1);
    // The new piece hangs from the node it was added under, so the tree saved is the tree shown.
    pieces_[a].Parent = static_cast<int16_t>(parentNode);
    pieces_[a].Scale = Root().Scale;
    // Renaming also copies the root scale into every piece below the root, the new one included.
    RenameTree(name);
    return {a, wright::Refusal::None()};
}

void JunkDocument::DeleteChunk(int node) {
    if (node <= 1 || node > NodeCount())
        return;
    const int count = NodeCount();
    // New number of every node that stays; 0 for those removed.
    std::vector<int> renumber(count + 1, 0);
    int next = 0;
    // The old order is kept. For example, deleting node 3 of five, where node 5 is its child,
    // gives 1, 2, 0, 3, 0 for nodes 1 to 5.
    for (int n = 1; n <= count; ++n)
        renumber[n] = IsInSubtree(n, node) ? 0 : ++next;

    std::vector<TreeNode> nodes(1);
    // Position 0 is carried over so the new tables keep their unused slot 0; the root's ParentNode
    // 0 maps through renumber[0], which is 0.
    std::vector<JunkPiece> pieces(1, pieces_[0]);
    for (int n = 1; n <= count; ++n) {
        if (!renumber[n])
            continue;
        TreeNode t = nodes_[n];
        t.ParentNode = renumber[t.ParentNode];
        nodes.push_back(t);
        JunkPiece p = pieces_[n];
        // The parent of a piece that stays stays too: what goes is a whole subtree.
        if (p.Parent >= 1 && p.Parent <= count)
            p.Parent = static_cast<int16_t>(renumber[p.Parent]);
        pieces.push_back(p);
    }
    int current = currentPiece_;
    if (current >= 1 && current <= count)
        current = renumber[current] ? renumber[current] : renumber[nodes_[node].ParentNode];
    nodes_ = std::move(nodes);
    pieces_ = std::move(pieces);
    pieceCount_ = static_cast<int16_t>(NodeCount());
    currentPiece_ = static_cast<int16_t>(current >= 1 ? current : 1);
}

void JunkDocument::RenameTree(const std::string& name) {
    const int count = NodeCount();
    if (count < 1)
        return;
    nodes_[1].Text = name;
    for (int n = 2; n <= count; ++n) {
        // Tags are recomputed from parents in rising order, which works because each parent has a
        // lower number.
        nodes_[n].Tag = nodes_[nodes_[n].ParentNode].Tag + 1;
        if (n < static_cast<int>(pieces_.size()))
            pieces_[n].Level = static_cast<float>(nodes_[n].Tag);
    }
    for (int n = 2; n <= count; ++n) {
        int level = nodes_[nodes_[n].ParentNode].Tag + 1;
        // k counts the nodes from 2 to n at this level, giving n's rank within its level. With
        // nodes 2 and 4 under the root and node 3 under 2, node 4 is second at level 1 and node 3
        // is first at level 2.
        int k = 0;
        for (int m = 2; m <= n; ++m)
            if (nodes_[m].Tag == level)
                ++k;
        nodes_[n].Text = name + "_" + wright::FormatTwoDigits(level) + "_" + wright::FormatTwoDigits(k);
        nodes_[n].Tag = level;
        if (n < static_cast<int>(pieces_.size()))
            pieces_[n].Scale = Root().Scale;
    }
}

} // namespace scrap

#pragma once
// The whole tree in hand: the pieces, the tree's nodes (node n belongs to piece n), the current piece.
#include "junkpiece.h"
#include "refusal.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scrap {

// One node of the tree view, numbered from 1 in the order the nodes were added.
struct TreeNode {
    std::string Text;
    int Tag = 0;        // the node's level, 0 for the root
    int ParentNode = 0; // number of the parent node; 0 for the root
    bool operator==(const TreeNode&) const = default;
};

// A whole tree as the undo history keeps it. Pieces and the node table are shared, never changed,
// between snapshots for as long as they stay the same, so a step costs the pieces it changed.
struct JunkSnapshot {
    std::shared_ptr<const std::vector<std::shared_ptr<const JunkPiece>>> Pieces;
    std::shared_ptr<const std::vector<TreeNode>> Nodes;
    int16_t PieceCount = 0;
    int16_t CurrentPiece = 0;
    std::string NameBox; // the name the tree was last named from, put back with it; no change of its own
    // Pieces the window shows emptied, as selecting a piece of fewer than two vertex slots empties it,
    // while the snapshot holds them as they were: that emptying is no step of its own but part of
    // the next step taken on the piece. Position and the emptied piece; no change of its own.
    std::vector<std::pair<int16_t, std::shared_ptr<const JunkPiece>>> Emptied;
    // Equal when the tree is; which piece is current is the view's choice, not a change.
    bool operator==(const JunkSnapshot& other) const;
};

// The tree in hand. Its tables are kept behind accessors that hold the tree's rules: there is always
// a root, piece n belongs to node n, every count agrees with its table, and the current piece is a
// piece of the tree. The fields of one piece are the caller's to edit.
class JunkDocument {
public:
    JunkDocument() { New(); }

    // The largest number of pieces a tree may be given by New chunk: a load stops with the over-300
    // message once it has read a 301st file, so a tree of 301 pieces would not load back whole.
    static constexpr int MaxPieces = 300;
    // The most a load keeps: the pieces read up to and including the 301st file.
    static constexpr int MaxReadPieces = MaxPieces + 1;

    // The number of pieces, positions 1 to PieceCount; it equals the number of nodes.
    int16_t PieceCount() const { return pieceCount_; }
    int NodeCount() const { return static_cast<int>(nodes_.size()) - 1; }
    // Position in the pieces of the current piece, always 1 to PieceCount.
    int16_t CurrentPiece() const { return currentPiece_; }
    // Makes piece n current; a number outside the tree is refused and changes nothing.
    [[nodiscard]] bool SetCurrentPiece(int n);

    // Positions 0 to PieceCount; position 0 is never edited and stays all zero (the root's parent).
    const std::vector<JunkPiece>& Pieces() const { return pieces_; }
    const JunkPiece& Piece(int n) const { return pieces_.at(static_cast<size_t>(n)); }
    JunkPiece& Piece(int n) { return pieces_.at(static_cast<size_t>(n)); }
    // Nodes()[0] is unused, so Node(n) is node n, from 1 to NodeCount.
    const std::vector<TreeNode>& Nodes() const { return nodes_; }
    const TreeNode& Node(int n) const { return nodes_.at(static_cast<size_t>(n)); }

    JunkPiece& Root() { return pieces_[1]; }
    const JunkPiece& Root() const { return pieces_[1]; }
    // Kept for the callers that guard with it: the current piece is always one of the tree.
    bool HasCurrent() const { return currentPiece_ >= 1 && currentPiece_ <= NodeCount(); }
    JunkPiece& Current() { return pieces_[static_cast<size_t>(currentPiece_)]; }
    const JunkPiece& Current() const { return pieces_[static_cast<size_t>(currentPiece_)]; }

    // The number of the first node whose text equals text; 0 when there is none.
    int FindNode(const std::string& text) const;
    // Whether node n lies in the subtree below ancestor (or is it).
    bool IsInSubtree(int n, int ancestor) const;

    // A new tree: one empty piece "My Junk" with the start-up defaults (scale 1, odds 1, 10 hit points,
    // score 10), current.
    void New();
    // An empty tree of one node "My Junk" whose root piece is all zero, as a load begins.
    void Clear();

    // A load's pieces, in chain order. The first replaces the root (its node gets rootText); every
    // later one gets a node with text hung below the node of its piece's Parent. Refused (false,
    // nothing changes) for a Parent not read before it, or past MaxReadPieces.
    [[nodiscard]] bool TakeReadRoot(const std::string& rootText, const JunkPiece& piece);
    [[nodiscard]] bool AddReadPiece(const std::string& text, const JunkPiece& piece);

    // Adds a zeroed piece as the last child of the given node, hung from that node's piece, with the
    // root's scale; renames the tree with name. Gives the new node's number, or node 0 and a refusal
    // (nothing changed) when the tree is full.
    struct [[nodiscard]] AddedChunk {
        int node;
        wright::Refusal refusal;
    };
    AddedChunk AddChunk(int parentNode, const std::string& name);
    // Removes the node with its whole subtree and their pieces; every later piece moves down and every
    // Parent is renumbered, so piece n still belongs to node n. The root is never removed.
    // The current piece follows its piece, or becomes the deleted node's parent when it was removed.
    void DeleteChunk(int node);

    // Names every node from name, sets tags and levels, and copies the root's scale into every piece.
    void RenameTree(const std::string& name);
    // Sets one node's text as a recovery entry gives it back (levels follow the parents).
    void SetNodeText(int n, const std::string& text);

    // The tree as it stands, sharing with `last` every piece (and the node table) still the same.
    JunkSnapshot Snapshot(const JunkSnapshot& last) const;
    // Takes the tree back as the snapshot holds it; a snapshot that holds no whole tree changes nothing.
    void Restore(const JunkSnapshot& snapshot);

private:
    std::vector<JunkPiece> pieces_;
    int16_t pieceCount_ = 0;
    std::vector<TreeNode> nodes_;
    int16_t currentPiece_ = 0;
};

} // namespace scrap

#pragma once
// The whole tree in hand: the pieces, the tree's nodes (node n belongs to piece n), the current piece.
#include "junkpiece.h"

#include <string>
#include <vector>

namespace scrap {

// One node of the tree view, numbered from 1 in the order the nodes were added.
struct TreeNode {
    std::string Text;
    int Tag = 0;        // the node's level, 0 for the root
    int ParentNode = 0; // number of the parent node; 0 for the root
};

class JunkDocument {
public:
    JunkDocument() { StartNewTree(); }

    // Positions 0 to PieceCount; position 0 is never edited and stays all zero.
    std::vector<JunkPiece> Pieces;
    int16_t PieceCount = 0;
    // Nodes[0] is unused, so Nodes[n] is node n.
    std::vector<TreeNode> Nodes;
    int16_t CurrentPiece = 0;

    int NodeCount() const { return static_cast<int>(Nodes.size()) - 1; }
    JunkPiece& Root() { return Pieces[1]; }
    const JunkPiece& Root() const { return Pieces[1]; }
    bool HasCurrent() const { return CurrentPiece >= 1 && CurrentPiece <= NodeCount(); }
    JunkPiece& Current() { return Pieces[CurrentPiece]; }
    const JunkPiece& Current() const { return Pieces[CurrentPiece]; }

    // The number of the first node whose text equals text; 0 when there is none.
    int FindNode(const std::string& text) const;
    // Whether node n lies in the subtree below ancestor (or is it).
    bool IsInSubtree(int n, int ancestor) const;

    // One empty piece "My Junk" with the start-up defaults: scale 1, odds 1, 10 hit points, score 10.
    void StartNewTree();
    // An empty tree of one node, as a load begins; the root piece is all zero.
    void StartEmptyTree();

    // Adds a zeroed piece as the last child of the given node, hung from that node's piece, with the
    // root's scale; renames the tree with name. Gives the new node's number, or 0 when the tree is full.
    int AddChunk(int parentNode, const std::string& name);
    // Removes the node with its whole subtree and their pieces; every later piece moves down and every
    // Parent is renumbered, so piece n still belongs to node n. The root is never removed.
    // The current piece follows its piece, or becomes the deleted node's parent when it was removed.
    void DeleteChunk(int node);

    // Names every node from name, sets tags and levels, and copies the root's scale into every piece.
    void RenameTree(const std::string& name);

    // The largest number of pieces a tree may hold: a load stops with the over-300 message once it has
    // read a 301st file, so a tree of 301 pieces would not load back whole.
    static constexpr int MaxPieces = 300;
};

} // namespace scrap

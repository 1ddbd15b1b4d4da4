#pragma once
// One piece of debris: its outline, its place in the tree and the values the game reads.
#include "drawlist.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace scrap {

// Vertex slots 0 to 100: at most 100 vertices plus the copy of slot 0 that closes the outline.
inline constexpr int VertexSlots = 101;
inline constexpr int MaxLastIndex = VertexSlots - 1;

struct Vertex {
    int32_t x = 0, y = 0;
    bool operator==(const Vertex&) const = default;
};

struct JunkPiece {
    std::array<Vertex, VertexSlots> Verts{};         // relative to the piece's centre, canvas pixels
    std::array<wright::Pt, VertexSlots> ScreenPts{}; // where the last redraw put the used slots
    int16_t LastIndex = 0;                           // last used slot; -1 for no vertex
    float Level = 0;
    int16_t Children = 0;
    float OffsetX = 0, OffsetY = 0;
    float ParentOffsetX = 0, ParentOffsetY = 0; // refreshed by every redraw, never stored
    float Scale = 0;
    int16_t Parent = 0; // position in Pieces of the parent piece
    int32_t Score = 0;
    float Odds = 0;
    float HitPoints = 0;
};

// Reads a .Junk file into a fresh piece and gives its next-file text. Throws wright::FileError.
// ScreenPts and the parent offsets of the piece stay as they were.
std::string ReadJunkFile(const std::string& path, JunkPiece& piece, int* nextFileLine = nullptr);
// The same from text held in memory; name stands for the file in messages.
std::string ReadJunkText(const std::string& name, std::string content, JunkPiece& piece,
                         int* nextFileLine = nullptr);

// The bytes of a .Junk file for a piece; throws wright::FileError for a text the format cannot carry.
std::string JunkFileContent(const JunkPiece& piece, int16_t children, const std::string& nextFile);
// Writes a .Junk file safely; throws wright::FileError naming the path and the reason.
void WriteJunkFile(const std::string& path, const JunkPiece& piece, int16_t children,
                   const std::string& nextFile);

} // namespace scrap

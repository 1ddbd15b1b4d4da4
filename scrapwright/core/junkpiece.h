#pragma once
// One piece of debris: its outline, its place in the tree and the values the game reads.
#include "drawlist.h"

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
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

// One field a .Junk file stores: the name it goes by in code and in a recovery entry, the key of
// `wright dump`, the words of `wright diff`, and where it lives in the piece.
template <class T> struct StoredField {
    const char* name;
    const char* dumpKey;
    const char* diffLabel;
    T JunkPiece::*member;
};

// Every field a .Junk file stores, listed once and in the file's order. Equality, the recovery entry,
// `wright dump` and `wright diff` walk this list, so a field added here reaches all of them. Where a
// piece was last drawn (ScreenPts, the parent offsets) is no stored field.
inline constexpr auto StoredFields = std::make_tuple(
    StoredField<int16_t>{"LastIndex", "", "", &JunkPiece::LastIndex}, // given by the vertex lines
    StoredField<std::array<Vertex, VertexSlots>>{"Verts", "vertices", "vertex", &JunkPiece::Verts},
    StoredField<float>{"Level", "level", "level", &JunkPiece::Level},
    StoredField<float>{"OffsetX", "offset", "centre offset", &JunkPiece::OffsetX}, // one line with OffsetY
    StoredField<float>{"OffsetY", "", "", &JunkPiece::OffsetY},
    StoredField<int16_t>{"Children", "children", "children", &JunkPiece::Children},
    StoredField<float>{"Scale", "scale", "scale", &JunkPiece::Scale},
    StoredField<int16_t>{"Parent", "parent", "parent", &JunkPiece::Parent}, // the file counts from 0
    StoredField<int32_t>{"Score", "score", "score", &JunkPiece::Score},
    StoredField<float>{"Odds", "odds", "odds", &JunkPiece::Odds},
    StoredField<float>{"HitPoints", "hitPoints", "hit points", &JunkPiece::HitPoints});

// Calls f with each StoredField in turn.
template <class F> void ForEachStoredField(F&& f) {
    std::apply([&f](const auto&... field) { (f(field), ...); }, StoredFields);
}

// Whether two pieces hold the same stored values; where the last redraw put them is left out.
bool SamePiece(const JunkPiece& a, const JunkPiece& b);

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

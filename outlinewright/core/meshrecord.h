#pragma once
// One 2do mesh: an outline of at most 101 vertices in mesh units, drawn open or closed.
#include "refusal.h"

#include <array>
#include <cstdint>

namespace outline {

inline constexpr int MaxVertices = 101;

struct MeshRecord {
    std::array<float, MaxVertices> X{};
    std::array<float, MaxVertices> Y{};
    // Index of the last vertex, -1 when the mesh is empty. A Single, as the file stores it; the editor
    // only ever gives it whole values, and a file's fraction is rounded away as the mesh is read.
    float LastIndex = -1;
    bool Closed = true;
    bool operator==(const MeshRecord&) const = default;

    // The vertices in use: one more than LastIndex, within the 101 slots.
    int VertexCount() const;
    bool IsFull() const { return VertexCount() >= MaxVertices; }

    // No vertices, closed, every slot zero.
    void MakeEmpty();
    // Appends a vertex; refused, with nothing changed, when all 101 slots are in use.
    wright::Refusal AddVertex(float x, float y);
    // Drops the last vertex; a mesh left without vertices is emptied (and so made closed).
    void DeleteLastVertex();
    // Makes the point (a, b) the origin: every vertex moves by (-a, -b).
    void MoveOrigin(float a, float b);
};

} // namespace outline

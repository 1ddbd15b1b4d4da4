/*
 * Every method derives the vertex count from LastIndex, so that one field says which slots are in
 * use; slots beyond it are ignored rather than cleared.
 */
#include "meshrecord.h"

#include "numbers.h"

#include <algorithm>
#include <string>

namespace outline {

int MeshRecord::VertexCount() const {
    // Rounding then clamping to 0..101 turns -1 into 0 and any index past 100 into 101.
    double count = wright::RoundHalfEven(LastIndex) + 1;
    return static_cast<int>(std::clamp(count, 0.0, static_cast<double>(MaxVertices)));
}

void MeshRecord::MakeEmpty() {
    LastIndex = -1;
    Closed = true;
    X.fill(0);
    Y.fill(0);
}

wright::Refusal MeshRecord::AddVertex(float x, float y) {
    if (IsFull())
        return wright::Refusal::Because("This mesh already holds " + std::to_string(MaxVertices) +
                                        " vertices, the most a mesh can hold. No vertex was added.");
    // The new vertex takes the first free slot: an empty mesh (-1) gets slot 0 and LastIndex 0.
    const int i = VertexCount();
    LastIndex = static_cast<float>(i);
    X[static_cast<size_t>(i)] = x;
    Y[static_cast<size_t>(i)] = y;
    return wright::Refusal::None();
}

void MeshRecord::DeleteLastVertex() {
    // Two vertices leave LastIndex 0; an empty mesh gives -2, which MakeEmpty puts back to -1.
    LastIndex = static_cast<float>(VertexCount() - 2);
    // The dropped vertex stays in its slot; only an empty mesh is cleared.
    if (LastIndex < 0)
        MakeEmpty();
}

void MeshRecord::MoveOrigin(float a, float b) {
    for (int i = 0; i < VertexCount(); ++i) {
        X[static_cast<size_t>(i)] -= a;
        Y[static_cast<size_t>(i)] -= b;
    }
}

} // namespace outline

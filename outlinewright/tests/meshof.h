#pragma once
// A mesh of the given vertices, for the core tests.
#include "meshrecord.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace outline::testing {

inline MeshRecord MeshOf(std::initializer_list<std::pair<float, float>> vertices, bool closed = true) {
    MeshRecord m;
    m.MakeEmpty();
    for (auto [x, y] : vertices)
        EXPECT_FALSE(m.AddVertex(x, y).Refused());
    m.Closed = closed;
    return m;
}

} // namespace outline::testing

#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "levelgen/SceneAuthor.h"

namespace sleigh {

/// Gates (z, y) stand the authoring spacing apart along the course, except the two of a choice row: one
/// z, heights at least the stacking height apart, never a third beside them.
inline void ExpectGatesApart(std::vector<std::array<float, 2>> gates) {
    std::sort(gates.begin(), gates.end());
    for (size_t i = 1; i < gates.size(); ++i) {
        const float dz = gates[i][0] - gates[i - 1][0];
        if (dz < 1.0f) {
            EXPECT_GE(gates[i][1] - gates[i - 1][1], SceneAuthor::kStackedApart)
                << "a row at z " << gates[i][0];
            if (i >= 2) {
                EXPECT_GE(gates[i - 1][0] - gates[i - 2][0], SceneAuthor::kGateSpacing);
            }
            continue;
        }
        EXPECT_GE(dz, SceneAuthor::kGateSpacing) << "at z " << gates[i][0];
    }
}

}  // namespace sleigh

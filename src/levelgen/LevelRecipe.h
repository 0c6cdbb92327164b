#pragma once
#include <cstdint>
#include <string>

namespace sleigh {

/// What a level is generated from.
struct LevelRecipe {
    std::string name;  ///< the level's root object ("Level4")
    uint64_t seed = 1;
    float difficulty = 0.0f;  ///< 0 the easiest course, 1 the hardest
    int segments = 0;         ///< segments between the first and the last; 0: as many as the difficulty asks
    int gaps = -1;            ///< segments with a gap at least; -1: as many as the difficulty asks
    std::string theme = "";   ///< the level theme's name; "" for the segment library's plain look
};

}  // namespace sleigh

#pragma once
#include <cmath>
#include <nlohmann/json.hpp>

namespace sleigh {

/// The JSON of a generated level scene: fields keep the order they are written in.
using LevelJson = nlohmann::ordered_json;

/// To the millimetre, so the scene's numbers stay short and the same on every machine.
inline float Round3(float v) { return std::round(v * 1000.0f) / 1000.0f; }

inline LevelJson Position(float x, float y, float z) {
    return LevelJson::array({Round3(x), Round3(y), Round3(z)});
}

}  // namespace sleigh

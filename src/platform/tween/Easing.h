#pragma once
#include <span>
#include <string_view>

namespace sleigh {

/// Shapes of a tween's progress, named as content files write them ("InOutQuad").
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    OutElastic,
    OutBounce,
    InOutSine
};

/// Eased progress for t in [0, 1] (t outside is clamped). Every ease maps 0 to 0 and 1 to 1; OutBack and
/// OutElastic overshoot 1 in between.
float ApplyEase(Ease ease, float t);

/// The ease with this exact name; throws std::invalid_argument naming an unknown value.
Ease ParseEase(std::string_view name);
/// The name ParseEase reads back.
std::string_view EaseName(Ease ease);
/// Every ease, in declaration order.
std::span<const Ease> AllEases();

}  // namespace sleigh

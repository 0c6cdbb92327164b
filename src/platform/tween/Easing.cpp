/*
 * Turns tween progress into eased progress and translates eases to and from text. The kNames table
 * backs the text side: ParseEase and EaseName scan it, and AllEases returns a list derived from it
 * at compile time. ApplyEase picks its formula in a separate switch, so a new ease needs both a
 * table row and a case.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace sleigh {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;

constexpr std::array<std::pair<Ease, std::string_view>, 11> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::OutBack, "OutBack"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutSine, "InOutSine"},
}};

// The row order of kNames becomes the index order that numeric eases in content rely on, so moving
// a row changes what a stored number means.
constexpr std::array<Ease, kNames.size()> kAll = [] {
    std::array<Ease, kNames.size()> all{};
    for (size_t i = 0; i < kNames.size(); ++i) all[i] = kNames[i].first;
    return all;
}();

// s runs from -1 to 0, which makes the terms cancel to 0 at the start and vanish at the end; t =
// 0.5 gives about 1.088, past the target.
float OutBack(float t) {
    const float s = t - 1.0f;
    return 1.0f + (kBackOvershoot + 1.0f) * s * s * s + kBackOvershoot * s * s;
}

// A decaying sine around 1. At t = 1 the formula alone leaves about 1.0005, which is why ApplyEase
// returns the end value itself.
float OutElastic(float t) {
    return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) + 1.0f;
}

// Four parabolas of equal steepness, each shifted to its own lowest point; t = 0.5 falls in the
// second and gives 0.765625.
float OutBounce(float t) {
    constexpr float kScale = 7.5625f;
    constexpr float kStep = 2.75f;
    if (t < 1.0f / kStep) return kScale * t * t;
    if (t < 2.0f / kStep) {
        t -= 1.5f / kStep;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kStep) {
        t -= 2.25f / kStep;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kStep;
    // The min keeps rounding near t = 1 from lifting the last arc above 1.
    return std::min(kScale * t * t + 0.984375f, 1.0f);
}

// The second half mirrors the first and both meet at 0.5; with power 2, t = 0.25 gives 0.125 and t
// = 0.75 gives 0.875.
float InOutPower(float t, float power) {
    return t < 0.5f ? 0.5f * std::pow(2.0f * t, power) : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, power);
}

}  // namespace

// Written as a negated test, the lower bound also sends a NaN t to 0.
float ApplyEase(Ease ease, float t) {
    // Exact ends, so a finished tween lands on its target value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        case Ease::InOutCubic:
            return InOutPower(t, 3.0f);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(kPi * t);
    }
    return t;
}

Ease ParseEase(std::string_view name) {
    for (const auto& [ease, text] : kNames) {
        if (text == name) return ease;
    }
    throw std::invalid_argument("unknown ease \"" + std::string(name) + "\"");
}

std::string_view EaseName(Ease ease) {
    for (const auto& [value, text] : kNames) {
        if (value == ease) return text;
    }
    // A value without a table row yields "Linear" instead of throwing, unlike ParseEase.
    return "Linear";
}

std::span<const Ease> AllEases() { return kAll; }

}  // namespace sleigh

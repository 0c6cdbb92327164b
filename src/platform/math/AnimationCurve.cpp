/*
 * Builds and samples a keyframed curve. The constructor and AddKey both reject non-finite times
 * and keep the keys sorted, and Evaluate relies on that order to find the segment it passes to
 * Hermite.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sleigh {
namespace {

// A NaN time would break the strict ordering that sorting and searching need, and an infinite one
// would give a segment no usable length.
void RequireFiniteTime(float time) {
    if (!std::isfinite(time)) {
        throw std::invalid_argument("AnimationCurve: key time " + std::to_string(time) + " is not finite");
    }
}

bool EarlierKey(const AnimationCurve::Keyframe& a, const AnimationCurve::Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    for (const Keyframe& k : _keys) RequireFiniteTime(k.time);
    std::stable_sort(_keys.begin(), _keys.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Giving both keys the slope of the line makes the cubic straight: (0, 1) to (2, 5) has slope
    // 2.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float v) { return AnimationCurve({{0.0f, v, 0.0f, 0.0f}}); }

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(Keyframe key) {
    RequireFiniteTime(key.time);
    _keys.insert(std::upper_bound(_keys.begin(), _keys.end(), key, EarlierKey), key);
}

float AnimationCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    // A NaN fails every comparison, so without this test the search would return end() and Hermite
    // would read past the keys.
    if (std::isnan(t) || t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    // First key strictly after t; the one before it is at or before t, so the segment has a length.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), Keyframe{t}, EarlierKey);
    return Hermite(*(next - 1), *next, t);
}

// Tangents are slopes per time unit, so dt scales them to the 0..1 range of s. At s = 0.5 the two
// values weigh 0.5 each and the tangents 0.125 and -0.125.
float AnimationCurve::Hermite(const Keyframe& k0, const Keyframe& k1, float t) {
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace sleigh

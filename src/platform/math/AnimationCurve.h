#pragma once
#include <span>
#include <vector>

namespace sleigh {

/// A curve of values over time made of keyframes joined by cubic Hermite segments.
/// Outside its keys it holds the first / last value; an empty curve is 0 everywhere.
class AnimationCurve {
public:
    struct Keyframe {
        float time = 0.0f;  ///< seconds (or any unit the owner chooses)
        float value = 0.0f;
        float inTangent = 0.0f;   ///< slope (value per time unit) arriving at this key
        float outTangent = 0.0f;  ///< slope (value per time unit) leaving this key
    };

    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time (equal times keep their order).
    /// Throws std::invalid_argument if a key's time is not finite.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1); flat when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// The value v at every time.
    static AnimationCurve Constant(float v);
    /// From (t0, v0) to (t1, v1) starting and ending with zero slope.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Inserts a key after any key with the same time. Throws std::invalid_argument on a non-finite time.
    void AddKey(Keyframe key);
    std::span<const Keyframe> Keys() const { return _keys; }
    int Count() const { return static_cast<int>(_keys.size()); }

    /// The curve's value at time t; no allocation.
    float Evaluate(float t) const;

private:
    static float Hermite(const Keyframe& k0, const Keyframe& k1, float t);

    std::vector<Keyframe> _keys;
};

}  // namespace sleigh

/*
 * Advances one 64-bit state by multiply and add, and scrambles each old state into 32 output bits.
 * Bounded, float and vector draws are all built on NextUInt, so they share one sequence and the
 * order of calls decides what each gets. Below and InsideUnitSphere repeat until a draw is
 * accepted, so the number of steps they use varies.
 */
#include "platform/math/RandomService.h"

#include <cmath>

namespace sleigh {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr float kInv2Pow24 = 1.0f / 16777216.0f;

}  // namespace

void RandomService::Seed(uint64_t seed, uint64_t stream) {
    _state = 0;
    // An odd increment is needed for the state to run through all 2^64 values before repeating.
    _increment = (stream << 1u) | 1u;
    NextUInt();
    _state += seed;
    NextUInt();
}

uint32_t RandomService::NextUInt() {
    const uint64_t old = _state;
    _state = old * kMultiplier + _increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

uint32_t RandomService::Below(uint32_t bound) {
    // 2^32 mod bound: draws below it would make the low results more likely.
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const uint32_t r = NextUInt();
        // With bound 10 the threshold is 6: draws 0 to 5 are redrawn, and the 4294967290 values
        // left split evenly.
        if (r >= threshold) return r % bound;
    }
}

int RandomService::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widening first keeps the subtraction from overflowing; even INT_MIN to INT_MAX gives
    // 4294967295, which still fits.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

float RandomService::Value01() { return static_cast<float>(NextUInt() >> 8u) * kInv2Pow24; }

float RandomService::Range(float min, float max) {
    const float r = min + (max - min) * Value01();
    // Rounding can land on max; step back inside so the upper bound stays exclusive.
    const bool onOrPastMax = (max > min && r >= max) || (max < min && r <= max);
    return onOrPastMax ? std::nextafter(max, min) : r;
}

Vec3 RandomService::InsideUnitSphere() {
    for (;;) {
        // Brace initialisation evaluates left to right, so x, y and z take their draws in a fixed
        // order.
        const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() < 1.0f) return p;
    }
}

}  // namespace sleigh

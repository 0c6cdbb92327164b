#pragma once
#include <cstdint>

#include "platform/math/Vec3.h"

namespace sleigh {

/// Seedable random numbers that are the same on every platform and standard library: a PCG32 generator
/// (O'Neill's XSH-RR 64/32) with bounded integers drawn without modulo bias.
class RandomService {
public:
    static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
    static constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

    explicit RandomService(uint64_t seed = kDefaultSeed) { Seed(seed); }

    /// Restarts the sequence; the same seed (and stream) always gives the same draws.
    void Seed(uint64_t seed, uint64_t stream = kDefaultStream);

    /// Next raw 32-bit draw, uniform over [0, 2^32).
    uint32_t NextUInt();
    /// Uniform over [min, maxExclusive - 1]; min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    /// Uniform over [0, 1) with 24 bits of resolution.
    float Value01();
    /// Uniform over [min, max); min when the two are equal.
    float Range(float min, float max);
    /// Uniform inside the unit ball (length < 1).
    Vec3 InsideUnitSphere();

private:
    /// Uniform over [0, bound) for bound >= 1, rejecting the low remainder that would bias a modulo.
    uint32_t Below(uint32_t bound);

    uint64_t _state = 0;
    uint64_t _increment = 1;
};

}  // namespace sleigh

#pragma once
#include <cstddef>

#include "platform/math/Vec3.h"

namespace sleigh {

/// A point found on a prepared trail, with the walk segment it lies on (kNoSegment when it was found
/// without the prepared cache).
struct TrailPoint {
    static constexpr size_t kNoSegment = ~size_t{0};

    Vec3 position;
    size_t segment = kNoSegment;
};

}  // namespace sleigh

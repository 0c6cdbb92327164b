#pragma once
#include "platform/math/Rgba.h"

namespace sleigh {

template <class S>
class RecordBuilder;

/// The look of one finish step, authored in the finish line's configuration list.
struct EndLevelConfig {
    Rgba color;          ///< the step's colour
    int number = 0;      ///< the multiplier shown on the step (display only)
    float scale = 1.0f;  ///< width along the row, in widths of the template step

    static void DescribeRecord(RecordBuilder<EndLevelConfig>& r);
};

}  // namespace sleigh

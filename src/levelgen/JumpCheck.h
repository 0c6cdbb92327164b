#pragma once
#include <string>

#include "levelgen/CourseLayout.h"

namespace sleigh {

/// Checks every take-off between two segments of a laid-out course and records its jump: it must have a
/// good flight (a run of take-off speeds at least kNarrowestWindow wide that land within 30° of the
/// ground); over a speed gap, a ball that has not gathered speed falls in; over a dive gap (a first
/// lesson), a ball left alone clears it and one that dives from the lip on falls in.
class JumpCheck {
public:
    static constexpr float kGoodLanding = 30.0f;       ///< degrees off the ground a good flight lands within
    static constexpr float kNarrowestWindow = 8.0f;    ///< m/s of good take-off speeds every jump offers
    static constexpr float kCarefulAbove = 5.0f;       ///< m/s above the slowest good take-off gates are for
    static constexpr float kUngatheredMargin = 1.12f;  ///< times a ball left alone's speed that falls short

    explicit JumpCheck(CourseLayout& layout) : _layout(layout) {}

    /// Fills the layout's jumps; returns "" or what the first failing take-off lacks, named by its
    /// segment and z.
    std::string Run();

private:
    float UngatheredSpeed(size_t k, float slowest) const;
    bool FallsShort(const CourseLayout::Jump& jump, float ungathered) const;
    std::string CheckDiveGap(const CourseLayout::Jump& jump, float ungathered) const;
    float SlowestClearing(const CourseLayout::Jump& jump) const;

    CourseLayout& _layout;
};

}  // namespace sleigh

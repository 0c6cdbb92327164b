#pragma once
#include "levelgen/CourseLayout.h"
#include "levelgen/LevelJson.h"

namespace sleigh {

/// Seconds before a gap's lip its warning stands, for a ball as fast as the fastest good take-off.
constexpr float kGapWarningSeconds = 2.5f;

/// Poles and flags beside the track before every gap, kGapWarningSeconds ahead of its lip, so a player
/// sees the gap coming in time to gather speed.
LevelJson GapWarnings(const CourseLayout& layout);

}  // namespace sleigh

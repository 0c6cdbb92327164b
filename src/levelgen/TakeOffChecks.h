#pragma once
#include "levelgen/CourseLayout.h"
#include "levelgen/LevelJson.h"

namespace sleigh {

/// A volume at the lip of every take-off over a gap that warns a ball too slow to clear it (its
/// TakeOffCheck's clear speed is the jump's slowest clearing take-off).
LevelJson TakeOffChecks(const CourseLayout& layout);

}  // namespace sleigh

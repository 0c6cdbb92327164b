#pragma once
#include "levelgen/LevelJson.h"
#include "sim/CourseProfile.h"

namespace sleigh {

/// The volumes that end a run: one under the whole course and far beyond both ends of its `length`,
/// and one over each gap up to just below its lower rim for a ball of `ballRadius` resting there.
LevelJson FailVolumes(const CourseProfile& profile, float ballRadius, float length);

}  // namespace sleigh

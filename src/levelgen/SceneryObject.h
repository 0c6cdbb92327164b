#pragma once
#include <cstdint>
#include <vector>

#include "levelgen/LevelJson.h"
#include "levelgen/SegmentLibrary.h"
#include "levelgen/ThemeBook.h"
#include "sim/CourseProfile.h"

namespace sleigh {

/// The "Scenery" object of a level: for each kind of `kinds`, its copies on the snow fields either side
/// of the walls of a track `trackWidth` wide. Each kind is tried every `spacing` metres on each side, at
/// a distance drawn from its band, kept by a chance that halves every `thinning` metres farther out;
/// nowhere over a gap or off the course's ends. Drawn from its own random sequence from `seed`, so the
/// course is the same with any set or none. Copies of tall kinds whose footprint would reach into
/// `corridor`, the band the camera sees the herd through, are left out.
LevelJson SceneryObject(const std::vector<SceneryKind>& kinds, float trackWidth, const CourseProfile& profile,
                        uint64_t seed, const CameraCorridor& corridor = {});

}  // namespace sleigh

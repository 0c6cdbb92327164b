/*
 * Sets one warning per jump that has a gap to clear, placed by travel time to the lip.
 */
#include "levelgen/GapWarnings.h"

#include <string>

namespace sleigh {

LevelJson GapWarnings(const CourseLayout& layout) {
    LevelJson warnings = LevelJson::array();
    int n = 0;
    for (const CourseLayout::Jump& jump : layout.jumps) {
        if (jump.clears <= 0.0f) continue;
        Vec3 lip, direction;
        layout.flight.Lip(jump.crestZ, lip, direction);
        // direction.z turns speed along the track into speed along z: at 40 m/s and 0.9, z is 90 m
        // before the lip.
        const float z = lip.z - kGapWarningSeconds * jump.fastest * direction.z;
        warnings.push_back({{"template", "templates/gap_warning.json"},
                            {"name", "GapWarning" + std::to_string(++n)},
                            {"position", Position(0.0f, layout.profile.HeightAt(z), z)}});
    }
    return warnings;
}

}  // namespace sleigh

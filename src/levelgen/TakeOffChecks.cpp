/*
 * Builds the scene objects that sit before the gaps of a finished layout, one trigger box for each
 * jump that has a positive clear speed.
 */
#include "levelgen/TakeOffChecks.h"

#include <string>

namespace sleigh {
namespace {

constexpr float kCheckDepth = 4.0f;    ///< metres of z the take-off check covers before a gap's lip
constexpr float kCheckHeight = 20.0f;  ///< and how high it reaches

}  // namespace

LevelJson TakeOffChecks(const CourseLayout& layout) {
    LevelJson checks = LevelJson::array();
    int n = 0;
    for (const CourseLayout::Jump& jump : layout.jumps) {
        // Skipped jumps use up no number, so the names run on without holes.
        if (jump.clears <= 0.0f) continue;
        Vec3 lip, direction;
        layout.flight.Lip(jump.crestZ, lip, direction);
        // The box ends at the lip: its centre is 2 m before it and its depth is 4 m. Its height
        // runs from 2 m below the lip to 18 m above.
        checks.push_back(
            {{"name", "TakeOffCheck" + std::to_string(++n)},
             {"position", Position(0.0f, lip.y, lip.z - kCheckDepth * 0.5f)},
             {"components",
              LevelJson::array({{{"type", "BoxCollider"},
                                 {"isTrigger", true},
                                 {"size", LevelJson::array({40, kCheckHeight, kCheckDepth})},
                                 {"center", LevelJson::array({0, kCheckHeight * 0.5f - 2.0f, 0})}},
                                {{"type", "TakeOffCheck"}, {"clearSpeed", Round3(jump.clears)}}})}});
    }
    return checks;
}

}  // namespace sleigh

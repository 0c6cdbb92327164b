#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// A volume at the lip of a take-off over a gap, placed by the course generator: a ball that comes
/// through it slower than the gap asks hears a warning, so a player learns that the fall to come was the
/// speed's fault, not the jump's.
class TakeOffCheck : public Behaviour {
public:
    float clearSpeed = 0.0f;               ///< m/s: the slowest take-off that clears the gap
    std::string tooSlowSound = "TooSlow";  ///< audio id of the warning
    int warnings = 0;                      ///< times the warning sounded

    void TriggerEntered(Collider& other) override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

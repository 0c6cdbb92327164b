#include "game/GameTypes.h"
#include "herd/DeersCounter.h"
#include "herd/PlayerSanta.h"
#include "herd/PositionTracking.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

/// Registers the herd, its trail recorder and its counter.
void RegisterHerdTypes(TypeRegistry& registry) {
    registry.Add<PlayerSanta>("PlayerSanta");
    registry.Add<DeersCounter>("DeersCounter");
    registry.Add<PositionTracking>("PositionTracking");
}

}  // namespace sleigh

#include "course/MultiplierObject.h"
#include "herd/DeersCounter.h"
#include "herd/PlayerSanta.h"
#include "herd/PositionTracking.h"
#include "platform/content/TypeBuilder.h"
#include "player/FailTrigger.h"
#include "player/FinishTrigger.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/VictoryTrigger.h"

namespace sleigh {

void RegisterHerdTypes(TypeRegistry& registry) {
    registry.Add<PlayerSanta>("PlayerSanta");
    registry.Add<DeersCounter>("DeersCounter");
    registry.Add<PositionTracking>("PositionTracking");
    registry.Add<MultiplierObject>("MultiplierObject");
    registry.Add<Player>("Player");
    registry.Add<PlayerController>("PlayerController");
    registry.Add<FailTrigger>("FailTrigger");
    registry.Add<VictoryTrigger>("VictoryTrigger");
    registry.Add<FinishTrigger>("FinishTrigger");
}

}  // namespace sleigh

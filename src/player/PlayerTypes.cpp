#include "game/GameTypes.h"
#include "platform/content/TypeBuilder.h"
#include "player/FailTrigger.h"
#include "player/FinishTrigger.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/PlayerInputController.h"
#include "player/SnowSpray.h"
#include "player/VictoryTrigger.h"

namespace sleigh {

/// Registers the player, its trigger volumes, the two motion controllers and the ball's snow spray.
void RegisterPlayerTypes(TypeRegistry& registry) {
    registry.Add<Player>("Player");
    registry.Add<PlayerController>("PlayerController");
    registry.Add<FailTrigger>("FailTrigger");
    registry.Add<VictoryTrigger>("VictoryTrigger");
    registry.Add<FinishTrigger>("FinishTrigger");
    registry.Add<PlayerInputController>("PlayerInputController");
    registry.Add<PlayerInput>("PlayerInput");
    registry.Add<SnowSpray>("SnowSpray");
}

}  // namespace sleigh

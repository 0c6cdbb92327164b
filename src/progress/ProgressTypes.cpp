#include "game/GameTypes.h"
#include "platform/content/TypeBuilder.h"
#include "progress/BestRuns.h"
#include "progress/ChosenLooks.h"
#include "progress/Goals.h"
#include "progress/LevelSelect.h"
#include "progress/Shop.h"

namespace sleigh {

/// Registers what keeps the player coming back: the best runs and their ghosts, the level select, the shop,
/// the goals.
void RegisterProgressTypes(TypeRegistry& registry) {
    registry.Add<BestRuns>("BestRuns");
    registry.Add<LevelSelect>("LevelSelect");
    registry.Add<Shop>("Shop");
    registry.Add<ChosenLooks>("ChosenLooks");
    registry.Add<Goals>("Goals");
}

}  // namespace sleigh

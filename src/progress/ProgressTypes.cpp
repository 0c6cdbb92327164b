#include "game/GameTypes.h"
#include "platform/content/TypeBuilder.h"
#include "progress/BestRuns.h"
#include "progress/LevelSelect.h"

namespace sleigh {

/// Registers what keeps the player coming back: the best runs and their ghosts, the level select.
void RegisterProgressTypes(TypeRegistry& registry) {
    registry.Add<BestRuns>("BestRuns");
    registry.Add<LevelSelect>("LevelSelect");
}

}  // namespace sleigh

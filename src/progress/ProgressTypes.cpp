#include "game/GameTypes.h"
#include "platform/content/TypeBuilder.h"
#include "progress/BestRuns.h"

namespace sleigh {

/// Registers what keeps the player coming back: the best runs and their ghosts.
void RegisterProgressTypes(TypeRegistry& registry) { registry.Add<BestRuns>("BestRuns"); }

}  // namespace sleigh

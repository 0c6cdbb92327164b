#include "core/DailyCourse.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "core/SceneController.h"
#include "game/GameTypes.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

/// Registers the game-flow components: the game manager, the play-time controller, the level scenes and
/// the daily course.
void RegisterCoreTypes(TypeRegistry& registry) {
    registry.Add<GameManager>("GameManager");
    registry.Add<PlaytimeController>("PlaytimeController");
    registry.Add<LevelManager>("LevelManager");
    registry.Add<SceneController>("SceneController");
    registry.Add<DailyCourse>("DailyCourse");
}

}  // namespace sleigh

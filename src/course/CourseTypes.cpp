/*
 * Enters nine course component classes in the type registry, each under a text name spelled
 * exactly like its class. The class is a template argument and the name a plain string, so
 * renaming a class leaves its registered name as it was, and the compiler does not compare the
 * two.
 */
#include "course/CreateEnvironment.h"
#include "course/EndLevelStep.h"
#include "course/FinishLine.h"
#include "course/LevelTheme.h"
#include "course/MeshGeneration.h"
#include "course/MultiplierObject.h"
#include "course/SceneryPlacements.h"
#include "course/TakeOffCheck.h"
#include "course/UnparentOnAwake.h"
#include "game/GameTypes.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

/// Registers the gates, the finish area and its steps, and the course-authoring components.
void RegisterCourseTypes(TypeRegistry& registry) {
    registry.Add<MultiplierObject>("MultiplierObject");
    registry.Add<FinishLine>("FinishLine");
    registry.Add<EndLevelStep>("EndLevelStep");
    registry.Add<MeshGeneration>("MeshGeneration");
    registry.Add<CreateEnvironment>("CreateEnvironment");
    registry.Add<UnparentOnAwake>("UnparentOnAwake");
    registry.Add<TakeOffCheck>("TakeOffCheck");
    registry.Add<SceneryPlacements>("SceneryPlacements");
    registry.Add<LevelTheme>("LevelTheme");
}

}  // namespace sleigh

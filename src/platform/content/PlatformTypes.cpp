/*
 * Registers the two event components itself and passes the registry to one function per area for
 * the rest. A name used twice among them makes Insert throw, and so the TypeRegistry constructor
 * too.
 */
#include "platform/content/SceneEvents.h"
#include "platform/content/TriggerEvents.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

// Each area of the engine layer registers its own components.
void RegisterPlatformUiTypes(TypeRegistry& registry);
void RegisterRenderTypes(TypeRegistry& registry);
void RegisterTweenTypes(TypeRegistry& registry);
void RegisterPhysicsTypes(TypeRegistry& registry);

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.Add<SceneEvents>("SceneEvents");
    registry.Add<TriggerEvents>("TriggerEvents");
    RegisterPlatformUiTypes(registry);
    RegisterRenderTypes(registry);
    RegisterTweenTypes(registry);
    RegisterPhysicsTypes(registry);
}

}  // namespace sleigh

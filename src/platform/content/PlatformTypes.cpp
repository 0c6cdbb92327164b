#include "platform/content/SceneEvents.h"
#include "platform/content/TriggerEvents.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

// Each area of the engine layer registers its own components.
void RegisterUiTypes(TypeRegistry& registry) __attribute__((weak));
void RegisterRenderTypes(TypeRegistry& registry) __attribute__((weak));
void RegisterTweenTypes(TypeRegistry& registry) __attribute__((weak));
void RegisterPhysicsTypes(TypeRegistry& registry) __attribute__((weak));

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.Add<SceneEvents>("SceneEvents");
    registry.Add<TriggerEvents>("TriggerEvents");
    if (RegisterUiTypes) RegisterUiTypes(registry);
    if (RegisterRenderTypes) RegisterRenderTypes(registry);
    if (RegisterTweenTypes) RegisterTweenTypes(registry);
    if (RegisterPhysicsTypes) RegisterPhysicsTypes(registry);
}

}  // namespace sleigh

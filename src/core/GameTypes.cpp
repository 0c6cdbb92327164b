#include "core/GameTypes.h"

#include "platform/content/TypeRegistry.h"

namespace sleigh {

// Each subsystem registers its own components.
void RegisterFlowTypes(TypeRegistry& registry) __attribute__((weak));
void RegisterHerdTypes(TypeRegistry& registry) __attribute__((weak));
void RegisterMotionTypes(TypeRegistry& registry) __attribute__((weak));
void RegisterRewardTypes(TypeRegistry& registry) __attribute__((weak));
void RegisterExtraUiTypes(TypeRegistry& registry) __attribute__((weak));

void RegisterGameTypes(TypeRegistry& registry) {
    if (RegisterFlowTypes) RegisterFlowTypes(registry);
    if (RegisterHerdTypes) RegisterHerdTypes(registry);
    if (RegisterMotionTypes) RegisterMotionTypes(registry);
    if (RegisterRewardTypes) RegisterRewardTypes(registry);
    if (RegisterExtraUiTypes) RegisterExtraUiTypes(registry);
}

}  // namespace sleigh

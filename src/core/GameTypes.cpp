/*
 * Passes one registry through the registration function of each subsystem; these are declared
 * here, not in an included header, so a definition whose parameters differ fails only at link
 * time.
 */
#include "core/GameTypes.h"

#include "platform/content/TypeRegistry.h"

namespace sleigh {

// Each subsystem registers its own components.
void RegisterFlowTypes(TypeRegistry& registry);
void RegisterHerdTypes(TypeRegistry& registry);
void RegisterMotionTypes(TypeRegistry& registry);
void RegisterRewardTypes(TypeRegistry& registry);
void RegisterExtraUiTypes(TypeRegistry& registry);

void RegisterGameTypes(TypeRegistry& registry) {
    RegisterFlowTypes(registry);
    RegisterHerdTypes(registry);
    RegisterMotionTypes(registry);
    RegisterRewardTypes(registry);
    RegisterExtraUiTypes(registry);
}

}  // namespace sleigh

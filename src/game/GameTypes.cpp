/*
 * Passes one registry through the registration function of every game folder in turn; no component
 * is added here directly.
 */
#include "game/GameTypes.h"

namespace sleigh {

void RegisterGameTypes(TypeRegistry& registry) {
    RegisterCoreTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterHerdTypes(registry);
    RegisterCourseTypes(registry);
    RegisterCameraTypes(registry);
    RegisterUiTypes(registry);
    RegisterFeedbackTypes(registry);
    RegisterServicesTypes(registry);
    RegisterProgressTypes(registry);
}

}  // namespace sleigh

#include "camera/CameraFollow.h"
#include "camera/CameraShake.h"
#include "camera/CameraShakeReceiver.h"
#include "camera/CameraShakeUI.h"
#include "game/GameTypes.h"
#include "platform/content/TypeBuilder.h"

namespace sleigh {

/// Registers the follow camera and the two shakes.
void RegisterCameraTypes(TypeRegistry& registry) {
    registry.Add<CameraFollow>("CameraFollow");
    registry.Add<CameraShake>("CameraShake");
    registry.Add<CameraShakeUI>("CameraShakeUI");
    registry.Add<CameraShakeReceiver>("CameraShakeReceiver");
}

}  // namespace sleigh

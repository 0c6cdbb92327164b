/*
 * Gives the type registry one entry per component, pairing a C++ type with the string passed
 * beside it. The function keeps no state and creates no component itself; it only makes calls on
 * the registry it receives. The headers above supply the class names used as template arguments,
 * so a component added here needs its include as well.
 */
#include "camera/CameraFollow.h"
#include "camera/CameraShake.h"
#include "camera/CameraShakeReceiver.h"
#include "camera/CameraShakeUI.h"
#include "course/CreateEnvironment.h"
#include "course/MeshGeneration.h"
#include "course/UnparentOnAwake.h"
#include "feedback/InGameText.h"
#include "feedback/TextManager.h"
#include "feedback/TextPool.h"
#include "feedback/TextTemplate.h"
#include "platform/content/TypeBuilder.h"
#include "player/PlayerInput.h"
#include "player/PlayerInputController.h"

namespace sleigh {

/// Registers the motion controllers, floating text, camera and course-authoring components.
void RegisterMotionTypes(TypeRegistry& registry) {
    // This and PlayerInput are two separate components with similar names.
    registry.Add<PlayerInputController>("PlayerInputController");
    registry.Add<PlayerInput>("PlayerInput");
    registry.Add<TextManager>("TextManager");
    registry.Add<TextPool>("TextPool");
    registry.Add<TextTemplate>("TextTemplate");
    registry.Add<InGameText>("InGameText");
    registry.Add<CameraFollow>("CameraFollow");
    registry.Add<CameraShake>("CameraShake");
    registry.Add<CameraShakeUI>("CameraShakeUI");
    registry.Add<CameraShakeReceiver>("CameraShakeReceiver");
    registry.Add<MeshGeneration>("MeshGeneration");
    registry.Add<CreateEnvironment>("CreateEnvironment");
    registry.Add<UnparentOnAwake>("UnparentOnAwake");
}

}  // namespace sleigh

/*
 * Passes its own timer and rest position to the shared shake step each frame. SetShake only
 * refills the timer, so a shake starts with the next EveryFrame.
 */
#include "camera/CameraShake.h"

#include "camera/ShakeStep.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/math/RandomService.h"

namespace sleigh {

void CameraShake::Created() {
    if (!camTransform.Alive()) camTransform = Ref<SceneNode>(Node());
}

// Sampled on each enabling. A node moved afterwards is put back here by the next step, even with
// no shake running.
void CameraShake::Enabled() { originalPos = camTransform->LocalPosition(); }

void CameraShake::EveryFrame() {
    RunShakeStep(*camTransform, originalPos, shakeDuration, shakeAmount, decreaseFactor);
}

void CameraShake::SetShake() { shakeDuration = cameraShakeDuration; }

void CameraShake::Describe(TypeBuilder& t) {
    t.Field("camTransform", &CameraShake::camTransform)
        .Field("shakeAmount", &CameraShake::shakeAmount)
        .Field("decreaseFactor", &CameraShake::decreaseFactor)
        .Field("cameraShakeDuration", &CameraShake::cameraShakeDuration)
        .Operation("SetShake", &CameraShake::SetShake);
}

}  // namespace sleigh

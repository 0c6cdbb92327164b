#include "camera/CameraShake.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/math/RandomService.h"

namespace sleigh {

void CameraShake::Created() {
    if (!camTransform.Alive()) camTransform = Ref<SceneNode>(Node());
}

void CameraShake::Enabled() { originalPos = camTransform->LocalPosition(); }

void CameraShake::EveryFrame() {
    if (shakeDuration > 0.0f) {
        const Vec3 jolt = Engine::Current().Random().InsideUnitSphere() * shakeAmount;
        camTransform->SetLocalPosition(originalPos + jolt);
        shakeDuration -= Time::DeltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
        camTransform->SetLocalPosition(originalPos);
    }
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

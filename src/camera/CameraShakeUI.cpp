/*
 * Runs the same per-frame step as CameraShake, but loads timer, radius and run-down rate together
 * from one of two presets. Both presets go through Start, which overwrites a shake in progress.
 */
#include "camera/CameraShakeUI.h"

#include "camera/ShakeStep.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/math/RandomService.h"

namespace sleigh {

namespace {
constexpr float kRateDivisor = 5.0f;
}

void CameraShakeUI::Created() {
    if (!camTransform.Alive()) camTransform = Ref<SceneNode>(Node());
}

void CameraShakeUI::Enabled() { originalPos = camTransform->LocalPosition(); }

void CameraShakeUI::EveryFrame() {
    RunShakeStep(*camTransform, originalPos, shakeDuration, shakeAmount, decreaseFactor);
}

void CameraShakeUI::Start(float duration, float amount) {
    shakeDuration = duration;
    shakeAmount = amount;
    // A larger radius also runs the timer down faster: amount 0.7 gives a rate of 0.14, so a
    // duration of 1 lasts about 7.1 seconds. An amount of 0 gives a rate of 0, so the timer stands
    // still and the node stays at rest.
    decreaseFactor = amount / kRateDivisor;
}

void CameraShakeUI::SetBigShake() { Start(bigShakeDuration, bigShakeAmount); }

void CameraShakeUI::SetSmallShake() { Start(smallShakeDuration, smallShakeAmount); }

void CameraShakeUI::Describe(TypeBuilder& t) {
    t.Field("camTransform", &CameraShakeUI::camTransform)
        .Field("bigShakeAmount", &CameraShakeUI::bigShakeAmount)
        .Field("bigShakeDuration", &CameraShakeUI::bigShakeDuration)
        .Field("smallShakeAmount", &CameraShakeUI::smallShakeAmount)
        .Field("smallShakeDuration", &CameraShakeUI::smallShakeDuration)
        .Operation("SetBigShake", &CameraShakeUI::SetBigShake)
        .Operation("SetSmallShake", &CameraShakeUI::SetSmallShake);
}

}  // namespace sleigh

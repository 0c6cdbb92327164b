#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class SceneNode;
class TypeBuilder;

/// The user-interface camera's shake, with a big and a small preset. A preset's run-down rate is its
/// radius / 5, so a shake lasts its duration divided by that rate.
class CameraShakeUI : public SceneSingleton<CameraShakeUI> {
public:
    Ref<SceneNode> camTransform;      ///< the shaken node; its own node when left empty
    float bigShakeAmount = 0.7f;      ///< radius of the big preset, world units
    float bigShakeDuration = 0.0f;    ///< duration of the big preset
    float smallShakeAmount = 0.7f;    ///< radius of the small preset, world units
    float smallShakeDuration = 0.0f;  ///< duration of the small preset

    void Created() override;
    /// Takes the node's rest local position.
    void Enabled() override;
    /// One shake step: a random offset while time is left, the rest position otherwise.
    void EveryFrame() override;
    void SetBigShake();
    void SetSmallShake();

    float ShakeDuration() const { return shakeDuration; }
    float ShakeAmount() const { return shakeAmount; }
    float DecreaseFactor() const { return decreaseFactor; }

    static void Describe(TypeBuilder& t);

private:
    void Start(float duration, float amount);

    float shakeDuration = 0.0f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    Vec3 originalPos;
};

}  // namespace sleigh

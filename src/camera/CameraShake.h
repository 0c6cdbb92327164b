#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class SceneNode;
class TypeBuilder;

/// Jolts a camera node around its rest position for a while; started by authored events.
class CameraShake : public SceneSingleton<CameraShake> {
public:
    Ref<SceneNode> camTransform;       ///< the shaken node; its own node when left empty
    float shakeAmount = 0.7f;          ///< radius of the random offset, world units
    float decreaseFactor = 1.0f;       ///< rate at which the remaining time runs down
    float cameraShakeDuration = 0.0f;  ///< seconds a shake starts with

    void Created() override;
    /// Takes the node's rest local position.
    void Enabled() override;
    /// One shake step: a random offset while time is left, the rest position otherwise.
    void EveryFrame() override;
    /// Starts (or restarts) a shake of cameraShakeDuration.
    void SetShake();

    float ShakeDuration() const { return shakeDuration; }
    Vec3 OriginalPos() const { return originalPos; }

    static void Describe(TypeBuilder& t);

private:
    float shakeDuration = 0.0f;
    Vec3 originalPos;
};

}  // namespace sleigh

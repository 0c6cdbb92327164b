#pragma once
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/math/RandomService.h"

namespace sleigh {

/// One frame of a camera shake, shared by both shake components: while time remains, jolt the node to a
/// random point within `amount` of its rest position and run the time down; otherwise rest there.
inline void RunShakeStep(SceneNode& node, Vec3 originalPos, float& shakeDuration, float amount,
                         float decreaseFactor) {
    if (shakeDuration > 0.0f) {
        node.SetLocalPosition(originalPos + Engine::Current().Random().InsideUnitSphere() * amount);
        shakeDuration -= Time::DeltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0.0f;
        node.SetLocalPosition(originalPos);
    }
}

}  // namespace sleigh

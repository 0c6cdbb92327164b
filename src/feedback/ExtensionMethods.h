#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class Animator;
class ParticleEffect;

/// Stateless helpers for effects and animators.
class ExtensionMethods {
public:
    /// Moves the effect to the world `position` and plays it; throws NullReference when empty.
    static Ref<ParticleEffect> PlayAtPosition(Ref<ParticleEffect> effect, Vec3 position);
    /// Sets every float, int and bool parameter back to its default; triggers are left untouched.
    static void ResetParameters(Ref<Animator> animator);
};

}  // namespace sleigh

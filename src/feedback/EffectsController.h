#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class ParticleEffect;
class TypeBuilder;

/// Plays the scene's confetti effect at a world position.
class EffectsController : public SceneSingleton<EffectsController> {
public:
    Ref<ParticleEffect> confettiFx;

    void PlayConfettiExplosion(Vec3 position);

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class ParticleEffect;
class PlayerInputController;
class TypeBuilder;

/// Snow thrown up by the ball: a puff at every landing and a thin trail while the player dives on the
/// ground. Look only: its effects draw from their own random sequences (ParticleEffect::ownRandom), so
/// the game plays the same with it or without it.
class SnowSpray : public Behaviour {
public:
    Ref<ParticleEffect> landingPuff;  ///< played once as the ball comes down
    Ref<ParticleEffect> diveTrail;    ///< emits while the ball is held down on the ground

    void FirstFrame() override;
    void EveryFrame() override;

    static void Describe(TypeBuilder& t);

private:
    Ref<PlayerInputController> _ball;
    bool _wasFlying = false;
};

}  // namespace sleigh

/*
 * Compares the ball's flying flag with last frame's to spot a landing, and starts or stops the
 * dive trail where its playing state differs from what the ball is doing.
 */
#include "player/SnowSpray.h"

#include "platform/content/TypeBuilder.h"
#include "platform/render/ParticleEffect.h"
#include "player/PlayerInputController.h"

namespace sleigh {

void SnowSpray::FirstFrame() {
    _ball = GetComponent<PlayerInputController>();
    _wasFlying = _ball && _ball->isFlying;
}

void SnowSpray::EveryFrame() {
    if (!_ball) return;
    const bool flying = _ball->isFlying;
    if (_wasFlying && !flying && landingPuff) landingPuff->Play();
    _wasFlying = flying;
    // Tested after the puff, so a landing still puffs without a trail.
    if (!diveTrail) return;
    const bool diving = !flying && _ball->IsDiving();
    if (diving && !diveTrail->IsPlaying()) {
        diveTrail->Play();
    } else if (!diving && diveTrail->IsPlaying()) {
        diveTrail->Stop();
    }
}

void SnowSpray::Describe(TypeBuilder& t) {
    t.Field("landingPuff", &SnowSpray::landingPuff).Field("diveTrail", &SnowSpray::diveTrail);
}

}  // namespace sleigh

/*
 * Moves the scene's one confetti effect to the requested position and plays it, so repeated calls
 * reuse that effect instead of creating new ones.
 */
#include "feedback/EffectsController.h"

#include "feedback/ExtensionMethods.h"
#include "platform/content/TypeBuilder.h"
#include "platform/render/ParticleEffect.h"

namespace sleigh {

void EffectsController::PlayConfettiExplosion(Vec3 position) {
    ExtensionMethods::PlayAtPosition(confettiFx, position);
}

void EffectsController::Describe(TypeBuilder& t) {
    t.Field("confettiFx", &EffectsController::confettiFx)
        .Operation("PlayConfettiExplosion", &EffectsController::PlayConfettiExplosion);
}

}  // namespace sleigh

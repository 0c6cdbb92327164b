/*
 * Holds two helpers, one that moves an effect and plays it, and one that puts an animator's
 * parameters back to their defaults.
 */
#include "feedback/ExtensionMethods.h"

#include "platform/core/SceneNode.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"

namespace sleigh {

Ref<ParticleEffect> ExtensionMethods::PlayAtPosition(Ref<ParticleEffect> effect, Vec3 position) {
    ParticleEffect& fx = *effect;
    // Moved before Play so that playback starts at the new position.
    fx.Node().SetPosition(position);
    fx.Play();
    return effect;
}

void ExtensionMethods::ResetParameters(Ref<Animator> animator) {
    Animator& target = *animator;
    // Names and defaults both come from the animator itself, so a new parameter needs no change
    // here.
    for (const Animator::Parameter& p : target.Parameters()) {
        switch (p.type) {
            case Animator::ParameterType::Float:
                target.SetFloat(p.name, p.defaultFloat);
                break;
            case Animator::ParameterType::Bool:
                target.SetBool(p.name, p.defaultBool);
                break;
            case Animator::ParameterType::Int:
                target.SetInt(p.name, p.defaultInt);
                break;
            // A trigger that is already set stays set through the reset.
            case Animator::ParameterType::Trigger:
                break;
        }
    }
}

}  // namespace sleigh

/*
 * Checks two small helpers: one puts an animator's parameters back to their defaults, the other
 * plays a confetti effect at a position. Both throw NullReference when the object they need is not
 * set.
 */
#include "feedback/ExtensionMethods.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "feedback/EffectsController.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"

namespace sleigh {
namespace {

using testing::FlowHarness;
using Type = Animator::ParameterType;

TEST(ExtensionMethods, ResetParametersLeavesTriggersAlone) {
    FlowHarness game(false);
    auto& animator = game.engine.CreateObject("Animated").AddComponent<Animator>();
    // Each row gives a name, a type and the default float, int and bool values, of which the one
    // matching the type counts. The calls below move the first three away from their defaults and
    // set the trigger.
    animator.parameters = {{"speed", Type::Float, 1.5f, 0, false},
                           {"lane", Type::Int, 0.0f, 2, false},
                           {"flying", Type::Bool, 0.0f, 0, true},
                           {"jump", Type::Trigger, 0.0f, 0, false}};
    animator.SetFloat("speed", 9.0f);
    animator.SetInt("lane", 7);
    animator.SetBool("flying", false);
    animator.SetTrigger("jump");

    ExtensionMethods::ResetParameters(animator);
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 1.5f);
    EXPECT_EQ(animator.GetInt("lane"), 2);
    EXPECT_TRUE(animator.GetBool("flying"));
    EXPECT_TRUE(animator.GetBool("jump")) << "a set trigger stays set";
    // An empty reference has to throw, not pass silently as having nothing to reset.
    EXPECT_THROW(ExtensionMethods::ResetParameters(Ref<Animator>()), NullReference);
}

TEST(EffectsController, ConfettiPlaysAtTheGivenPositionAndFailsWithoutAnEffect) {
    FlowHarness game(false);
    SceneObject& object = game.engine.CreateObject("Effects");
    auto& effects = object.AddComponent<EffectsController>();
    // The component exists but its effect is not assigned yet, so this covers the missing
    // reference and not a missing instance.
    EXPECT_THROW(effects.PlayConfettiExplosion({}), NullReference);

    auto& confetti = game.engine.CreateObject("Confetti").AddComponent<ParticleEffect>();
    effects.confettiFx = &confetti;
    // Goes through the instance to show that adding the component was enough to register it.
    EffectsController::Instance().Unwrap().PlayConfettiExplosion({4.0f, 5.0f, 6.0f});
    EXPECT_TRUE(confetti.IsPlaying());
    EXPECT_FLOAT_EQ(confetti.Node().Position().z, 6.0f);
}

}  // namespace
}  // namespace sleigh

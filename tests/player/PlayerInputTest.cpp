/*
 * Drives the collision and physics hooks of PlayerInput by hand and checks the boost, take-off,
 * fall and speed rules on the rigidbody it shares with the tests. MakeBody points body and
 * particle at the object it has just built, and the tests read results through them. A take-off is
 * a contact, a velocity and the loss of that contact, in this order; PhysicsStep then works from
 * the state those calls left. Engine frames are run only where elapsed time matters.
 */
#include <gtest/gtest.h>

#include "GameRig.h"
#include "platform/core/Preferences.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "player/PlayerInput.h"

namespace sleigh {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    testing::ExpectNear(actual, expected, tolerance);
}

// The body has no collider: its rigidbody keeps the velocity the test sets, and the tests drive the hooks.
class PlayerInputTest : public testing::GameTest {
protected:
    // Each call overwrites body and particle, so they belong to the latest input; an input made
    // earlier can no longer be checked through them.
    PlayerInput& MakeBody() {
        SceneObject& o = engine.CreateObject("Body");
        body = &o.AddComponent<Rigidbody>();
        particle = &engine.CreateObject("Perfect", &o.Node()).AddComponent<ParticleEffect>();
        PlayerInput& input = o.AddComponent<PlayerInput>();
        input.perfectPart = particle;
        return input;
    }

    /// Grounded on one collider, then leaves it with `velocity`.
    void TakeOff(PlayerInput& input, Vec3 velocity) {
        // The velocity must be set before the contact is lost, because the take-off is judged by
        // the speed at that moment.
        input.CollisionBegan(Collision{});
        body->SetVelocity(velocity);
        input.CollisionEnded(Collision{});
    }

    Rigidbody* body = nullptr;
    ParticleEffect* particle = nullptr;
};

TEST_F(PlayerInputTest, UpgradeLevelRaisesTheBoostStepUpToTheCap) {
    struct Case {
        int upgrade;
        float speed;
    };
    // Each level adds 0.005 to 0.035 up to level 5: 0.035 + 5 * 0.005 = 0.06. Level 9 would give
    // 0.08 but stays at 0.06. The -1 row stands for no stored level and gives the same step as
    // level 0.
    const Case cases[] = {{-1, 0.035f}, {0, 0.035f}, {1, 0.04f}, {5, 0.06f}, {9, 0.06f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrade);
        if (c.upgrade >= 0) {
            engine.Prefs().SetInt("UpgradeCar", c.upgrade);
        } else {
            engine.Prefs().DeleteAll();
        }
        // A new component is made after the preference is written, so the check holds even if the
        // level is read only once at creation.
        EXPECT_NEAR(MakeBody().CurrentSpeed(), c.speed, 1e-6f);
    }
}

TEST_F(PlayerInputTest, FastTakeOffsBuildARunAndTheThirdIsBoosted) {
    struct Step {
        float verticalSpeed;
        int runAfter;
        float factor;
        bool particle;
    };
    // With no upgrade stored the step is 0.035, and from the third take-off the factor is 1 + run
    // * 0.035: 1.105 for three, 1.14 for four. A vertical speed of 26 breaks the run and 27 starts
    // a new one.
    const Step steps[] = {
        {30.0f, 1, 1.0f, true},  {30.0f, 2, 1.0f, true},  {30.0f, 3, 1.105f, true},
        {30.0f, 4, 1.14f, true}, {26.0f, 0, 1.0f, false}, {27.0f, 1, 1.0f, true},
    };
    // One input serves all rows, so the run carries over from row to row and their order matters.
    PlayerInput& input = MakeBody();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.runAfter);
        // Stopped before each take-off, so that IsPlaying tells about this one and not an earlier
        // one.
        particle->Stop();
        const Vec3 v{20.0f, s.verticalSpeed, 0.0f};
        TakeOff(input, v);
        EXPECT_TRUE(input.IsFlying());
        EXPECT_EQ(input.PerfectSlide(), s.runAfter);
        ExpectNear(body->Velocity(), v * s.factor);
        EXPECT_EQ(particle->IsPlaying(), s.particle);
    }
}

TEST_F(PlayerInputTest, EveryLossOfAllContactsIsATakeOffAndEveryFirstContactALanding) {
    PlayerInput& input = MakeBody();
    input.CollisionBegan(Collision{});
    input.CollisionBegan(Collision{});
    // Two contacts were begun, so losing one still leaves the body grounded; only the second loss
    // is a take-off.
    input.CollisionEnded(Collision{});
    EXPECT_FALSE(input.IsFlying());
    input.CollisionEnded(Collision{});
    EXPECT_TRUE(input.IsFlying());
    input.CollisionBegan(Collision{});
    EXPECT_FALSE(input.IsFlying());
}

TEST_F(PlayerInputTest, FallInputIsSuppressedFor0_5SecondsAfterAFastTakeOff) {
    PlayerInput& input = MakeBody();
    Frames(1);
    TakeOff(input, {20.0f, 16.0f, 0.0f});
    EXPECT_TRUE(input.StoppedFalling());
    // Held input in the air normally falls, so a false IsFalling here comes from the pause alone.
    input.isInputTouchDown = true;
    input.PhysicsStep();
    EXPECT_FALSE(input.IsFalling());
    engine.RunFrames(29);  // just under 0.5 s
    EXPECT_TRUE(input.StoppedFalling());
    // Now 31 frames have passed since the take-off, about 0.517 s at 60 frames a second, so the
    // pause is over.
    engine.RunFrames(2);
    EXPECT_FALSE(input.StoppedFalling());

    TakeOff(input, {20.0f, 15.0f, 0.0f});  // not faster than 15: no pause
    EXPECT_FALSE(input.StoppedFalling());
}

TEST_F(PlayerInputTest, HeldInputFallsExceptOnDescentsSteeperThan10DegreesOnTheGround) {
    struct Case {
        bool held;
        bool flying;
        Vec3 velocity;
        bool falls;
    };
    const Case cases[] = {
        {true, false, {20.0f, -5.0f, 0.0f}, false},  // descent of about 14 degrees
        {true, false, {20.0f, -3.0f, 0.0f}, true},   // gentle descent, about 8.5 degrees
        {true, false, {20.0f, 5.0f, 0.0f}, true},    // climb
        {true, true, {20.0f, -10.0f, 0.0f}, true},   // in the air
        {false, false, {20.0f, 5.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity.y);
        PlayerInput& input = MakeBody();
        if (c.flying) {
            // A take-off without vertical speed starts no pause, which would otherwise hide
            // whether the held input falls.
            TakeOff(input, {20.0f, 0.0f, 0.0f});
        } else {
            input.CollisionBegan(Collision{});
        }
        input.isInputTouchDown = c.held;
        body->SetVelocity(c.velocity);
        input.PhysicsStep();
        EXPECT_EQ(input.IsFalling(), c.falls);
    }
}

TEST_F(PlayerInputTest, SpeedFloorsAndOrientationAlongTheVelocity) {
    struct Case {
        Vec3 before;
        Vec3 after;
    };
    // Forward speed is raised to at least 15 and downward speed held at 100, each axis on its own;
    // the sideways 2 stays. The second row is already within both limits and must come through
    // unchanged.
    const Case cases[] = {
        {{3.0f, -150.0f, 2.0f}, {15.0f, -100.0f, 2.0f}},
        {{40.0f, 10.0f, 0.0f}, {40.0f, 10.0f, 0.0f}},
    };
    PlayerInput& input = MakeBody();
    for (const Case& c : cases) {
        body->SetVelocity(c.before);
        input.PhysicsStep();
        ExpectNear(body->Velocity(), c.after);
        // The body faces along the corrected velocity, not the one set before the step.
        ExpectNear(body->Owner().Node().Forward(), c.after.Normalized());
    }
}

TEST_F(PlayerInputTest, AirStepsAreCountedWhileFlying) {
    PlayerInput& input = MakeBody();
    TakeOff(input, {20.0f, 0.0f, 0.0f});
    input.PhysicsStep();
    input.PhysicsStep();
    // The timer counts physics steps, not seconds, and is back at zero after a landing and one
    // more step.
    EXPECT_EQ(input.OnAirTimer(), 2);
    input.CollisionBegan(Collision{});
    input.PhysicsStep();
    EXPECT_EQ(input.OnAirTimer(), 0);
}

}  // namespace
}  // namespace sleigh

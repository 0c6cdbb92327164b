/*
 * Runs ParticleEffect inside a real Engine and checks emission, motion, ageing and the end of
 * particles. Most tests set a few fields, call Play, and advance a known number of fixed frames,
 * so that expected counts follow from simple arithmetic. Others cover the particle cap, starting
 * by itself, frozen time and repeatable randomness.
 */
#include "platform/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace sleigh {
namespace {

using testing::kFrame;

class ParticleEffectTest : public ::testing::Test {
protected:
    // Emission ends after 0.2 s while particles live 0.5 s, so tests can see the time between the
    // two.
    ParticleEffect& Make() {
        ParticleEffect& fx = engine.CreateObject("Fx").AddComponent<ParticleEffect>();
        fx.burst = 10;
        fx.lifetime = 0.5f;
        fx.duration = 0.2f;
        return fx;
    }
    Engine engine;
};

TEST_F(ParticleEffectTest, BurstFliesFallsAndDiesOut) {
    ParticleEffect& fx = Make();
    // Without spread the particles leave straight up, so x must not drift and the vertical speed
    // is easy to predict.
    fx.spread = 0.0f;
    fx.Node().SetPosition({1.0f, 2.0f, 3.0f});
    fx.Play();
    ASSERT_EQ(fx.AliveCount(), 10);
    EXPECT_EQ(fx.ParticleAt(0).position, (Vec3{1.0f, 2.0f, 3.0f}));

    engine.RunFrames(6, kFrame);  // 0.1 s
    const ParticleEffect::Particle& p = fx.ParticleAt(0);
    // Start speed 5 less gravity over 0.1 s: 5 - 0.981 = 4.019.
    EXPECT_NEAR(p.velocity.y, 5.0f - 9.81f * 0.1f, 1e-3f);
    EXPECT_GT(p.position.y, 2.0f);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
    EXPECT_EQ(fx.AliveCount(), 10);
    const Rgba mid = fx.ColorOf(p);
    // Alpha fades linearly with age: after 0.1 s of 0.5 s it is 0.8.
    EXPECT_NEAR(mid.a, 1.0f - 0.1f / 0.5f, 1e-3f);

    engine.RunFrames(12, kFrame);  // 0.3 s: emission of 0.2 s is over
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_EQ(fx.AliveCount(), 10);
    engine.RunFrames(18, kFrame);  // 0.6 s in all: every particle outlived 0.5 s
    EXPECT_EQ(fx.AliveCount(), 0);
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndLetsLiveParticlesFinish) {
    ParticleEffect& fx = Make();
    fx.burst = 0;
    fx.rate = 60.0f;
    fx.looping = true;
    fx.Play();
    engine.RunFrames(30, kFrame);
    EXPECT_TRUE(fx.IsPlaying());
    const int alive = fx.AliveCount();
    // The tolerance of 1 allows for a particle being born or expiring right on a frame boundary.
    EXPECT_NEAR(alive, 30, 1);  // 0.5 s lifetime at 60 per second

    fx.Stop();
    engine.RunFrame(kFrame);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_GT(fx.AliveCount(), 0);
    // One frame after Stop the oldest have expired and none were added, so the count must have
    // dropped but not to zero.
    EXPECT_LT(fx.AliveCount(), alive);
    // A lifetime is 30 frames, so 31 more outlast even the particle emitted last.
    engine.RunFrames(31, kFrame);
    EXPECT_EQ(fx.AliveCount(), 0);
}

TEST_F(ParticleEffectTest, LoopingRepeatsTheBurstEachCycle) {
    ParticleEffect& fx = Make();
    fx.burst = 4;
    // Longer than the whole run, so no particle dies and the count is the sum of the bursts: 5 * 4
    // = 20.
    fx.lifetime = 10.0f;
    fx.looping = true;
    fx.duration = 0.25f;
    fx.Play();
    engine.RunFrames(60, kFrame);  // four cycles of 0.25 s after the first burst
    EXPECT_EQ(fx.AliveCount(), 4 * 5);
}

TEST_F(ParticleEffectTest, PoolCapsTheCountAndPlayOnStartFires) {
    ParticleEffect& fx = Make();
    fx.burst = 1000;
    fx.Play();
    EXPECT_EQ(fx.AliveCount(), ParticleEffect::kMaxParticles);

    SceneObject& other = engine.CreateObject("Auto");
    // Inactive while playOnStart is set, since the flag must be in place before the object starts.
    // Activation alone emits nothing; the first frame does.
    other.SetActive(false);
    ParticleEffect& autoFx = other.AddComponent<ParticleEffect>();
    autoFx.playOnStart = true;
    other.SetActive(true);
    EXPECT_EQ(autoFx.AliveCount(), 0);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(autoFx.IsPlaying());
    // No burst was set on this effect, so 20 comes from its defaults.
    EXPECT_EQ(autoFx.AliveCount(), 20);
}

TEST_F(ParticleEffectTest, FrozenTimeFreezesParticles) {
    ParticleEffect& fx = Make();
    fx.Play();
    const Vec3 start = fx.ParticleAt(3).position;
    Time::SetScale(0.0f);
    // 120 frames are 2 s of real time, four lifetimes, so particles would be long gone if ageing
    // ignored the time scale.
    engine.RunFrames(120, kFrame);
    EXPECT_EQ(fx.AliveCount(), 10);
    EXPECT_EQ(fx.ParticleAt(3).position, start);
    EXPECT_EQ(fx.ParticleAt(3).age, 0.0f);
}

TEST(ParticleEffectDeterminism, SameSeedSameParticles) {
    Vec3 velocities[2][5];
    for (auto& run : velocities) {
        // A new engine and effect for each run, so nothing carries over and equal velocities must
        // come from equal seeding.
        Engine engine;
        ParticleEffect& fx = engine.CreateObject("Fx").AddComponent<ParticleEffect>();
        fx.burst = 5;
        fx.Play();
        for (int i = 0; i < 5; ++i) run[i] = fx.ParticleAt(i).velocity;
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(velocities[0][i], velocities[1][i]);
    // Guards against the trivial way to be repeatable, with all particles flying alike.
    EXPECT_NE(velocities[0][0], velocities[0][1]);
    // No frame has run, so this is the start speed before gravity; spread changes the direction
    // and not the length.
    EXPECT_NEAR(velocities[0][0].Length(), 5.0f, 1e-4f);
}

}  // namespace
}  // namespace sleigh

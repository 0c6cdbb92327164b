#include "player/SnowSpray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TestSupport.h"
#include "app/HeadlessPlay.h"
#include "platform/core/Engine.h"
#include "platform/math/RandomService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "player/PlayerInputController.h"

namespace sleigh {
namespace {

constexpr long kFrames = 60L * 25;

/// What the first level's start showed of the spray, played by the skilled bot, and where the game stood
/// after it.
struct Sprayed {
    int landings = 0;
    int landingsWithPuff = 0;  ///< landings whose puff was in the air a frame later
    int divingFrames = 0;      ///< frames diving on the ground
    int divingWithTrail = 0;   ///< of those, frames the trail had particles
    uint32_t nextDraw = 0;     ///< the engine's next random draw at the end
    Vec3 ball;
};

enum class Variant { Shipped, Off, OnTheEnginesRandom };

Sprayed Play(Variant variant) {
    const auto dataDir = sleigh::testing::TempPath("snow-spray");
    sleigh::testing::RemoveTree(dataDir);
    std::string error;
    auto play = HeadlessPlay::Open(CommandLine::HeadlessAutoplay(1, 1, dataDir.string()), error);
    EXPECT_TRUE(play) << error;
    Sprayed seen;
    if (!play) return seen;
    Engine& engine = play->GetEngine();
    play->Start();
    SnowSpray* spray = nullptr;
    int wasFlying = -1;  // unknown until the ball is first seen in play
    bool landed = false;
    while (engine.time.frameCount < kFrames) {
        play->Frame();
        if (!spray && (spray = engine.FindFirstActive<SnowSpray>())) {
            for (ParticleEffect* effect : {spray->landingPuff.Get(), spray->diveTrail.Get()}) {
                EXPECT_NE(effect, nullptr);
                if (!effect) return seen;
                EXPECT_TRUE(effect->ownRandom);
                if (variant == Variant::Off) effect->Owner().SetActive(false);
                if (variant == Variant::OnTheEnginesRandom) effect->ownRandom = false;
            }
            if (variant == Variant::Off) spray->SetEnabled(false);
        }
        const PlayerInputController* ball = spray ? spray->GetComponent<PlayerInputController>() : nullptr;
        if (!ball || !play->InGame()) continue;
        seen.ball = ball->Node().Position();
        // The spray sees a landing in the frame it happens or, when the ball's controller runs after it,
        // in the next: the puff is in the air a frame after the landing at the latest.
        if (landed) seen.landingsWithPuff += spray->landingPuff->AliveCount() > 0;
        landed = wasFlying == 1 && !ball->isFlying;
        seen.landings += landed;
        wasFlying = ball->isFlying ? 1 : 0;
        if (!ball->isFlying && ball->IsDiving()) {
            ++seen.divingFrames;
            seen.divingWithTrail += spray->diveTrail->AliveCount() > 0;
        }
    }
    seen.nextDraw = engine.Random().NextUInt();
    play.reset();
    sleigh::testing::RemoveTree(dataDir);
    return seen;
}

TEST(SnowSprayTest, ALandingThrowsAPuffAndDivingATrailWithoutMovingTheGame) {
    const Sprayed shipped = Play(Variant::Shipped);
    EXPECT_GT(shipped.landings, 0);
    EXPECT_EQ(shipped.landingsWithPuff, shipped.landings);
    EXPECT_GT(shipped.divingFrames, 30);
    // The trail's first particles come a frame after the dive begins.
    EXPECT_GT(shipped.divingWithTrail, shipped.divingFrames * 8 / 10);

    // Without the spray the game plays the same: the engine's random sequence and the ball end alike.
    const Sprayed off = Play(Variant::Off);
    EXPECT_EQ(off.landingsWithPuff, 0);
    EXPECT_EQ(off.nextDraw, shipped.nextDraw);
    EXPECT_EQ(off.ball, shipped.ball);
    // The same effects on the engine's sequence would have moved it.
    EXPECT_NE(Play(Variant::OnTheEnginesRandom).nextDraw, shipped.nextDraw);
}

}  // namespace
}  // namespace sleigh

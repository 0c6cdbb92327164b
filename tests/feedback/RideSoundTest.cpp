/*
 * Drives a whole game through FlowHarness and checks the sounds a ride makes: the wind loop, the
 * music layer and the press and release cues. The fixture starts a run; a test then sets the
 * ball's velocity or holds the input, runs frames and reads the result from the audio service or
 * the harness's audio record. The run has to be going before the ball is touched, because the ball
 * is reached through the current player.
 */
#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/PlaytimeController.h"
#include "feedback/RideSound.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

class RideSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlaytimeController::instance->StartGame();
        game.Frames(5);
    }
    Rigidbody& Ball() { return *PlayerController::instance->currentPlayer->GetComponent<Rigidbody>(); }
    /// Keeps the ball at `speed` along the course for a second.
    void RideAt(float speed) {
        // The velocity is set again before each frame, since a frame of physics may change it; 60
        // frames make up the second.
        for (int i = 0; i < 60; ++i) {
            Ball().SetVelocity({0.0f, 0.0f, speed});
            game.Frames(1);
        }
    }
    float WindPitch() const {
        VoiceId wind = 0;
        // Both searches run to the end, so the last wind loop listed and its last pitch change
        // win. With no pitch recorded for that voice the result is 0, which the first comparison
        // in the speed test rejects.
        for (const auto& loop : game.audio.Loops())
            if (loop.audioId == "Wind") wind = loop.voice;
        float pitch = 0.0f;
        for (const auto& change : game.audio.PitchChanges())
            if (change.voice == wind) pitch = change.pitch;
        return pitch;
    }

    FlowHarness game;
};

TEST_F(RideSoundTest, TheWindAndTheMusicLayerRiseWithTheBallsSpeedAndFadeOffTheRun) {
    AudioService& audio = game.engine.Audio();
    float gain = -1.0f, pitch = 0.0f, layer = -1.0f;
    for (const float speed : {20.0f, 32.0f, 45.0f, 60.0f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        RideAt(speed);
        EXPECT_GT(audio.AmbientGain("Wind"), gain);
        EXPECT_GT(WindPitch(), pitch);
        EXPECT_GT(audio.MusicLayerLevel(), layer);
        gain = audio.AmbientGain("Wind");
        pitch = WindPitch();
        layer = audio.MusicLayerLevel();
    }
    EXPECT_TRUE(game.audio.IsLooping("Wind"));
    PlaytimeController::instance->Fail();
    game.Frames(90);
    EXPECT_LT(audio.AmbientGain("Wind"), 0.01f) << "the failed page has no wind";
    EXPECT_LT(audio.MusicLayerLevel(), 0.01f);
}

TEST_F(RideSoundTest, APressAndAReleaseInARunGiveTheirCuesOncePerEdge) {
    // Each press lasts 20 of the 30 frames run, so the input is up again before the next press and
    // two presses give two edges of each kind.
    game.input.Hold(game.NextFrame(), 20);
    game.Frames(30);
    game.input.Hold(game.NextFrame(), 20);
    game.Frames(30);
    EXPECT_EQ(game.audio.PlayCount("Hold"), 2);
    EXPECT_EQ(game.audio.PlayCount("Release"), 2);

    PlaytimeController::instance->Fail();
    game.Frames(3);
    game.input.Hold(game.NextFrame(), 20);
    game.Frames(30);
    EXPECT_EQ(game.audio.PlayCount("Hold"), 2) << "no cue off the run";
}

TEST_F(RideSoundTest, TheSoundSwitchStopsTheWindAndItComesBackWhenOn) {
    AudioService& audio = game.engine.Audio();
    RideAt(50.0f);
    ASSERT_TRUE(game.audio.IsLooping("Wind"));
    audio.SetEnabled(false);
    // Riding on while the switch is off shows that speed alone does not start the loop again.
    RideAt(50.0f);
    EXPECT_FALSE(game.audio.IsLooping("Wind"));
    audio.SetEnabled(true);
    RideAt(50.0f);
    EXPECT_TRUE(game.audio.IsLooping("Wind"));
}

}  // namespace
}  // namespace sleigh

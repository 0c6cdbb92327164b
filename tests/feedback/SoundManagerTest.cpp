/*
 * Checks how sounds are played: plainly, at a node, with a pitch that climbs on quick repeats, and
 * not at all once the sound switch is off. Each id played with pitch gets its own updator object,
 * which keeps that id's current pitch and survives scene loads. The harness records plays, loops
 * and pitch changes, and the tests compare those records with the expected sequence. The last test
 * runs the game twice on one data folder to see that the switch is remembered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <vector>

#include "TestSupport.h"
#include "core/FlowHarness.h"
#include "feedback/SoundManager.h"
#include "feedback/SoundPitchUpdator.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "ui/SettingsWidget.h"
#include "ui/VictoryScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

// Frame counts for the pitch tests: the first is the gap between quick repeats, the second the
// quiet time after which the pitch falls back.
constexpr int kTenthOfASecond = 6;  // frames at 1/60 s
constexpr int kHalfASecond = 30;

// Pitch changes of all ids together, in the order they were made, so a test that mixes ids has to
// list them interleaved.
std::vector<float> Pitches(const FlowHarness& game) {
    std::vector<float> out;
    for (const auto& change : game.audio.PitchChanges()) out.push_back(change.pitch);
    return out;
}

/// The pitch each play of `audioId` sounded at (its last pitch change, else the pitch it started at).
std::vector<float> PitchesOf(const FlowHarness& game, const std::string& audioId) {
    std::map<VoiceId, float> changed;
    // Later changes overwrite earlier ones, which leaves the last pitch of each voice.
    for (const auto& change : game.audio.PitchChanges()) changed[change.voice] = change.pitch;
    std::vector<float> out;
    for (const auto& play : game.audio.PlaysOf(audioId))
        out.push_back(changed.count(play.voice) ? changed[play.voice] : play.pitch);
    return out;
}

void ExpectPitches(const std::vector<float>& actual, const std::vector<float>& expected) {
    // Stops the helper before the loop can index past the shorter list. The calling test still
    // goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "play " << i;
}

TEST(SoundManagerPitch, QuickRepeatsClimbAndFallBackAfterAQuietHalfSecond) {
    FlowHarness game(false);
    SoundManager& sound = SoundManager::Instance();
    std::vector<float> expected;
    // The gaps of 0.1 seconds never reach the quiet time, so the pitch climbs from 1.0 to 1.45
    // over the ten plays.
    for (int i = 0; i < 10; ++i) {
        sound.PlayAudioWithPitch("Coin");
        expected.push_back(1.0f + 0.05f * static_cast<float>(i));
        game.Frames(kTenthOfASecond);
    }
    // The loop already ran six frames after its last play, so 24 more complete the half second.
    game.Frames(kHalfASecond - kTenthOfASecond);
    sound.PlayAudioWithPitch("Coin");
    expected.push_back(1.0f);
    ExpectPitches(Pitches(game), expected);
    EXPECT_EQ(game.audio.PlayCount("Coin"), 11);
}

TEST(SoundManagerPitch, EachIdKeepsTheValuesItWasCreatedWith) {
    FlowHarness game(false);
    SoundManager& sound = SoundManager::Instance();
    // The numbers are the starting pitch, the step, the highest pitch and the quiet time in
    // seconds.
    sound.PlayAudioWithPitch("Gate", 0.8f, 0.1f, 2.0f, 0.5f);
    sound.PlayAudioWithPitch("Deer");
    sound.PlayAudioWithPitch("Gate", 1.5f, 0.5f, 3.0f, 9.0f);  // later numbers are ignored
    sound.PlayAudioWithPitch("Deer");
    game.Frames(kHalfASecond + 1);
    sound.PlayAudioWithPitch("Gate");
    // In call order: Gate 0.8, Deer 1.0, Gate 0.9, Deer 1.05, Gate 1.0. The third is 0.8 + 0.1, so
    // neither the start of 1.5 nor the step of 0.5 passed later had an effect.
    ExpectPitches(Pitches(game), {0.8f, 1.0f, 0.9f, 1.05f, 1.0f});
    ASSERT_EQ(sound.soundPitchUpdators.size(), 2u);
    EXPECT_NE(game.engine.FindObject("GateUPDATOR"), nullptr);
    EXPECT_NE(game.engine.FindObject("DeerUPDATOR"), nullptr);
}

TEST(SoundManagerPitch, StoppedTimeHoldsThePitchAndMaxPitchBoundsIt) {
    FlowHarness game(false);
    SoundManager& sound = SoundManager::Instance();
    sound.PlayAudioWithPitch("Land", 1.0f, 0.05f, 1.1f, 0.5f);
    Time::SetScale(0.0f);
    // Two seconds of frames, four times the quiet time, yet the pitch must not fall back, because
    // the quiet time is measured in scaled time.
    game.Frames(120);
    sound.PlayAudioWithPitch("Land");
    sound.PlayAudioWithPitch("Land");
    sound.PlayAudioWithPitch("Land");
    // The fourth play would be at 1.15 but is held at the limit of 1.1.
    ExpectPitches(Pitches(game), {1.0f, 1.05f, 1.1f, 1.1f});
}

TEST(SoundManagerPitch, UpdatorsSurviveSceneLoads) {
    FlowHarness game;
    SoundManager::Instance().PlayAudioWithPitch("Coin");
    auto* updator = SoundManager::Instance().soundPitchUpdators.front().Get();
    ASSERT_NE(updator, nullptr);
    // A Single load replaces the ordinary scenes, so the updator has to live in the persistent
    // one.
    EXPECT_EQ(updator->Owner().GetScene(), &game.engine.PersistentScene());
    game.engine.LoadScene(0, LoadMode::Single);
    game.Frames(2);
    EXPECT_NE(game.engine.FindObject("CoinUPDATOR"), nullptr);
}

TEST(SoundManagerPlay, PlaysAtANodeWhenGivenOne) {
    FlowHarness game(false);
    SceneObject& source = game.engine.CreateObject("Source");
    source.Node().SetPosition({1.0f, 2.0f, 3.0f});
    // Given a node, the sound is placed at the node's position. The call below without one is not
    // positional.
    SoundManager::Instance().PlayAudio("Jump", &source.Node());
    SoundManager::Instance().PlayAudio("Jump");
    const auto plays = game.audio.PlaysOf("Jump");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].positional);
    EXPECT_FLOAT_EQ(plays[0].position.y, 2.0f);
    EXPECT_FALSE(plays[1].positional);
    // Plain plays leave the pitch alone, even when the same id repeats.
    EXPECT_TRUE(game.audio.PitchChanges().empty());
}

TEST(SoundManagerPitch, AnIdOfNoSoundPlaysNothingAndLeavesNoLadderBehind) {
    FlowHarness game(false);
    LogCapture log;
    SoundManager& sound = SoundManager::Instance();
    // Three attempts, but a single error in the log: an unknown id is reported once and not on
    // every play.
    for (int i = 0; i < 3; ++i) sound.PlayAudioWithPitch("Coinn");
    EXPECT_TRUE(sound.soundPitchUpdators.empty());
    EXPECT_EQ(game.engine.FindObject("CoinnUPDATOR"), nullptr);
    EXPECT_FALSE(sound.LastSound().IsValid());
    EXPECT_TRUE(game.audio.Plays().empty());
    EXPECT_TRUE(game.audio.PitchChanges().empty());
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
}

TEST(SoundManagerPitch, EachCoinOfABurstLandsOneStepHigher) {
    FlowHarness game;
    VictoryScreen::instance->EarnCoinsFromVictory(20);
    game.Frames(120);
    std::vector<float> expected;
    for (int k = 0; k < 20; ++k) expected.push_back(1.0f + 0.05f * static_cast<float>(k));
    // The list ends at 1.0 + 0.05 * 19 = 1.95, so the ladder must not fall back between landings.
    // Only the Coin plays are compared, since other sounds play in a full game.
    ExpectPitches(PitchesOf(game, "Coin"), expected);
}

/// Runs of the game on one data folder, as a player starting it again would.
class SoundSwitchTest : public ::testing::Test {
protected:
    // Also cleared beforehand, since a run that was cut short could leave a saved switch behind
    // and change the starting state.
    void SetUp() override { std::filesystem::remove_all(_dir); }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    // Every harness built from this uses the same folder, which is what makes the second one a
    // restart of the first.
    EngineConfig Config() const {
        EngineConfig config;
        config.dataDir = _dir;
        return config;
    }
    /// Opens the settings panel and taps its sound switch.
    static void TapTheSoundSwitch(FlowHarness& game) {
        ASSERT_TRUE(game.TapButton("ToggleSettings", 20));
        ASSERT_TRUE(game.TapButton("ToggleSound"));
    }
    // Gives a readable text when the widget or its icon is missing, so the comparison fails with a
    // message and nothing is dereferenced.
    static std::string SoundIcon(FlowHarness& game) {
        const SettingsWidget* settings = game.engine.FindFirstActive<SettingsWidget>();
        return settings && settings->soundIcon ? settings->soundIcon->sprite : "no icon";
    }

    std::filesystem::path _dir = sleigh::testing::TempPath("sound-switch-test");
};

TEST_F(SoundSwitchTest, OffSilencesEverythingAtOnceAndStaysOffAfterARestart) {
    {
        // The inner scope ends the first game before the second one opens the same data folder.
        FlowHarness game(true, Config());
        ASSERT_TRUE(game.audio.IsLooping("MusicMenu"));
        TapTheSoundSwitch(game);
        EXPECT_FLOAT_EQ(game.audio.MasterGain(), 0.0f);
        EXPECT_FALSE(game.audio.IsLooping("MusicMenu"));
        EXPECT_EQ(SoundIcon(game), "sound_off");
        // The fallback is the opposite of the expected value, here and in the check after the
        // restart, so a key that was never saved fails the test.
        EXPECT_EQ(game.engine.Prefs().GetInt("Sound", 1), 0);
        // Counted after the switch went off, so whatever was heard up to that point is left out of
        // the comparison.
        const size_t heard = game.audio.Plays().size();
        SoundManager::Instance().PlayAudio("Jump");
        SoundManager::Instance().PlayAudioWithPitch("Coin");
        game.TapButton("ToggleSettings");
        EXPECT_EQ(game.audio.Plays().size(), heard) << "not even the click of a button";
    }
    FlowHarness again(true, Config());
    // Gives the menu music half a second in which it would have started.
    again.Frames(30);
    EXPECT_FLOAT_EQ(again.audio.MasterGain(), 0.0f);
    EXPECT_TRUE(again.audio.Loops().empty()) << "no music starts";
    TapTheSoundSwitch(again);
    EXPECT_FLOAT_EQ(again.audio.MasterGain(), 1.0f);
    EXPECT_TRUE(again.audio.IsLooping("MusicMenu"));
    EXPECT_EQ(SoundIcon(again), "sound_on");
    EXPECT_EQ(again.engine.Prefs().GetInt("Sound", 0), 1);
    ASSERT_EQ(again.audio.Plays().size(), 1u);
    EXPECT_EQ(again.audio.Plays()[0].audioId, "Click") << "the tap that switches the sound on is heard";
}

}  // namespace
}  // namespace sleigh

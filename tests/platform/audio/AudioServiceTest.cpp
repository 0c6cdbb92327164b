/*
 * Drives the audio service against a recording backend and checks what reaches it: plays, stops,
 * loops, gain and pitch changes. A test moves time itself by passing a later clock time to the end
 * of a frame, so fades and the ends of sounds come out exactly without waiting. Voice limits and
 * the peak budget depend on what is still ringing at that time, so the order of plays and time
 * steps matters. The last test runs a whole engine frame to see the camera's pose reach the
 * listener.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "backends/headless/RecordingAudio.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/render/Camera.h"

namespace sleigh {
namespace {

/// The audio front over the game's own sounds, recording what reaches the backend.
class AudioServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio.LoadItems(SLEIGH_CONTENT_DIR);
        audio.SetBackend(&backend);
    }
    // Takes a point on the clock, not a frame's length, so the times within one test must rise.
    void At(double seconds) { audio.EndFrame(seconds); }
    // Runs through to the last change recorded for the voice, which is its present gain. A voice
    // without a change gives -1, so it cannot pass for a silent one.
    float GainOf(VoiceId voice) const {
        float gain = -1.0f;
        for (const auto& change : backend.GainChanges())
            if (change.voice == voice) gain = change.gain;
        return gain;
    }
    // Gives 0 when no such loop was started.
    VoiceId LoopOf(const std::string& audioId) const {
        for (const auto& loop : backend.Loops())
            if (loop.audioId == audioId) return loop.voice;
        return 0;
    }

    // Declared before the service and so destroyed after it, because the service is handed its
    // bare address.
    RecordingAudio backend;
    AudioService audio;
};

TEST_F(AudioServiceTest, APlayBeyondTheVoicesOfASoundStopsItsOldestStillSounding) {
    // A coin rings 0.22 s on 4 voices at most; a deer 0.42 s on 3.
    std::vector<VoiceId> coins;
    // The fifth play finds all 4 voices ringing and takes that of coins[0]; the sixth takes that
    // of coins[1].
    for (int i = 0; i < 6; ++i) coins.push_back(audio.Play("Coin").Voice());
    EXPECT_EQ(backend.Stops(), (std::vector<VoiceId>{coins[0], coins[1]}));

    At(0.3);  // every coin has ended
    audio.Play("Coin");
    EXPECT_EQ(backend.Stops().size(), 2u);

    // At double pitch a deer ends in half its time, so its voice is free sooner.
    for (int i = 0; i < 3; ++i) audio.Play("Deer").SetPitch(2.0f);
    // Started at 0.3 with pitch 2, the deer last 0.42 / 2 = 0.21 s and end at 0.51. At pitch 1
    // they would ring until 0.72 and the next play would have to stop one.
    At(0.55);
    audio.Play("Deer");
    EXPECT_EQ(backend.Stops().size(), 2u) << "the fast deer had ended";
    audio.Play("Deer");
    audio.Play("Deer");
    audio.Play("Deer");
    EXPECT_EQ(backend.Stops().size(), 3u) << "the fourth deer at pitch 1 takes the oldest voice";
    // Sounds cut off later still count as started: 6 + 1 coins and 3 + 4 deer.
    EXPECT_EQ(audio.StartedCount("Coin"), 7);
    EXPECT_EQ(audio.StartedCount("Deer"), 7);
    EXPECT_EQ(audio.StartedCounts(), (std::map<std::string, int>{{"Coin", 7}, {"Deer", 7}}));
}

TEST_F(AudioServiceTest, AVoiceThatWouldGoBeyondThePeakBudgetStartsQuieter) {
    const AudioLibrary library = AudioLibrary::LoadFile(AudioLibrary::DefaultPath());
    // The loudest sample as a share of full scale, the measure in which the budget is spent.
    auto peak = [&](const char* audioId) {
        int loudest = 0;
        for (const int16_t s : library.Buffer(audioId).samples) loudest = std::max(loudest, std::abs(int{s}));
        return static_cast<float>(loudest) / 32767.0f;
    };
    const float land = peak("Land");
    const float bad = peak("Bad");
    // The two must fit together, or the second would itself start quieter and the sum below would
    // not hold.
    ASSERT_LE(land + bad, AudioService::kPeakBudget);
    audio.Play("Land");
    audio.Play("Bad");
    audio.Play("Win");
    ASSERT_EQ(backend.Plays().size(), 3u);
    EXPECT_FLOAT_EQ(backend.Plays()[0].gain, 1.0f);
    EXPECT_FLOAT_EQ(backend.Plays()[1].gain, 1.0f);
    // The third sound gets what is left, divided by its own peak. With a budget of 1.0 and peaks
    // of 0.3, 0.3 and 0.8 that would be 0.4 / 0.8 = 0.5.
    EXPECT_NEAR(backend.Plays()[2].gain, (AudioService::kPeakBudget - land - bad) / peak("Win"), 1e-3f);

    At(2.0);  // all three have ended
    audio.Play("Win");
    EXPECT_FLOAT_EQ(backend.Plays().back().gain, 1.0f);
}

TEST_F(AudioServiceTest, AnUnknownIdPlaysNothingAndIsLoggedOnce) {
    LogCapture log;
    audio.PlayMusic("MusicMenu");
    const SoundHandle handle = audio.Play("Coinn");
    audio.Play("Coinn");
    audio.PlayMusic("Musik");
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(backend.Plays().empty());
    EXPECT_EQ(audio.Music(), "MusicMenu") << "the music goes on";
    EXPECT_EQ(backend.Loops().size(), 1u);
    // One error for both plays of the misspelt sound and one for the unknown music.
    EXPECT_EQ(log.ErrorCount(), 2) << log.Text();
    EXPECT_TRUE(log.Contains("\"Coinn\" is not declared"));
    EXPECT_TRUE(audio.StartedCounts().empty());
}

TEST_F(AudioServiceTest, MusicFadesFromLoopToLoopAndComesBackWithoutARestart) {
    constexpr float kFull = AudioService::kMusicGain;
    audio.PlayMusic("MusicMenu");
    const VoiceId menu = LoopOf("MusicMenu");
    ASSERT_NE(menu, 0u);
    At(0.5);
    EXPECT_NEAR(GainOf(menu), 0.5f * kFull, 1e-4f) << "half way through the fade-in";
    At(2.0);
    EXPECT_FLOAT_EQ(GainOf(menu), kFull);

    audio.PlayMusic("MusicPlay");
    const VoiceId play = LoopOf("MusicPlay");
    // Half a second into a change asked for at 2.0: both loops are half way, one falling while the
    // other rises.
    At(2.5);
    EXPECT_NEAR(GainOf(menu), 0.5f * kFull, 1e-4f);
    EXPECT_NEAR(GainOf(play), 0.5f * kFull, 1e-4f);
    At(4.0);
    EXPECT_FLOAT_EQ(GainOf(menu), 0.0f);
    EXPECT_FLOAT_EQ(GainOf(play), kFull);

    audio.PlayMusic("MusicMenu");
    audio.PlayMusic("MusicMenu");
    At(6.0);
    EXPECT_EQ(backend.Loops().size(), 2u) << "each loop was started once";
    // A loop that has faded out keeps running at gain 0, which is why coming back needs no
    // restart.
    EXPECT_TRUE(backend.Stops().empty());
    EXPECT_FLOAT_EQ(GainOf(menu), kFull);
    EXPECT_FLOAT_EQ(GainOf(play), 0.0f);
    EXPECT_TRUE(audio.StartedCounts().empty()) << "music is not counted with the sounds";
}

TEST_F(AudioServiceTest, AMusicLayerStartsWithItsMusicAndPlaysAtItsLevelOfTheMusicsGain) {
    constexpr float kFull = AudioService::kMusicGain;
    audio.PlayMusic("MusicMidday", "MusicMiddayDrive");
    ASSERT_EQ(backend.Loops().size(), 2u) << "the music and its layer start together";
    const VoiceId layer = LoopOf("MusicMiddayDrive");
    audio.SetMusicLayerLevel(0.5f);
    At(2.0);
    EXPECT_FLOAT_EQ(GainOf(layer), 0.5f * kFull);
    audio.SetMusicLayerLevel(3.0f);
    At(2.1);
    EXPECT_FLOAT_EQ(GainOf(layer), kFull) << "a level beyond 1 is 1";
    audio.PlayMusic("MusicMenu");
    At(3.6);
    EXPECT_FLOAT_EQ(GainOf(layer), 0.0f) << "the layer fades out with its music";
    audio.PlayMusic("MusicMidday", "MusicMiddayDrive");
    At(5.0);
    EXPECT_EQ(backend.Loops().size(), 3u) << "coming back restarts neither";
    // The level set earlier outlasts the change of music; it is not set again here.
    EXPECT_FLOAT_EQ(GainOf(layer), kFull);
}

TEST_F(AudioServiceTest, AnAmbientLoopFollowsItsGainAndPitchAndCountsInThePeakBudget) {
    audio.Play("Win");
    audio.Play("Bad");
    // Kept as the gain of the second sound without wind. The same two plays are repeated below, so
    // that the wind is the only difference.
    const float alone = backend.Plays().back().gain;
    At(2.0);
    audio.SetAmbient("Wind", 0.0f, 1.0f);
    EXPECT_TRUE(backend.Loops().empty()) << "silent until it has a gain";
    audio.SetAmbient("Wind", 0.9f, 1.4f);
    audio.SetAmbient("Wind", 1.0f, 1.5f);
    ASSERT_EQ(backend.Loops().size(), 1u);
    const VoiceId wind = LoopOf("Wind");
    EXPECT_FLOAT_EQ(GainOf(wind), 1.0f);
    ASSERT_FALSE(backend.PitchChanges().empty());
    EXPECT_EQ(backend.PitchChanges().back().voice, wind);
    EXPECT_FLOAT_EQ(backend.PitchChanges().back().pitch, 1.5f);
    audio.Play("Win");
    audio.Play("Bad");
    EXPECT_LT(backend.Plays().back().gain, alone) << "the wind takes its share of the budget";
}

TEST_F(AudioServiceTest, TheSwitchSilencesAtOnceAndStartsNothingUntilItIsOnAgain) {
    audio.PlayMusic("MusicMenu");
    audio.Play("Win");
    audio.SetEnabled(false);
    EXPECT_FLOAT_EQ(backend.MasterGain(), 0.0f);
    EXPECT_FALSE(backend.IsLooping("MusicMenu"));
    audio.Play("Coin");
    audio.PlayMusic("MusicPlay");
    At(1.0);
    // Still only the play and the loop from before the switch.
    EXPECT_EQ(backend.Plays().size(), 1u);
    EXPECT_EQ(backend.Loops().size(), 1u);
    EXPECT_EQ(audio.StartedCount("Coin"), 0);

    audio.SetEnabled(true);
    EXPECT_FLOAT_EQ(backend.MasterGain(), 1.0f);
    EXPECT_TRUE(backend.IsLooping("MusicPlay")) << "the music asked for while off starts";
    audio.Play("Coin");
    EXPECT_EQ(backend.PlayCount("Coin"), 1);
}

TEST(AudioServiceListenerTest, TheListenerFollowsTheMainCamera) {
    Engine engine;
    RecordingAudio backend;
    engine.Audio().SetBackend(&backend);
    SceneObject& camera = engine.CreateObject("Camera");
    camera.AddComponent<Camera>();
    camera.Node().SetPosition({1.0f, 12.0f, -20.0f});
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(backend.Listener().position, Vec3(1.0f, 12.0f, -20.0f));
    EXPECT_EQ(backend.Listener().forward, camera.Node().Forward());
    // The backend was declared after the engine and is destroyed first, so the engine has to let
    // go of it here.
    engine.Audio().SetBackend(nullptr);
}

}  // namespace
}  // namespace sleigh

/*
 * Drives the recording audio backend through loads, one-shot plays, loops and control calls, then
 * reads its logs back. The steps share one recorder and build on each other: the counts checked
 * late depend on the calls made earlier.
 */
#include <gtest/gtest.h>

#include "backends/headless/RecordingAudio.h"

namespace sleigh {
namespace {

TEST(RecordingAudioTest, RecordsLoadsPlaysPitchesAndListener) {
    RecordingAudio audio;
    SoundBuffer coin;
    coin.samples.assign(441, 100);
    audio.Load("Coin", coin);

    const VoiceId first = audio.Play("Coin", false, Vec3::Zero(), 1.0f, 1.0f);
    const VoiceId second = audio.Play("Coin", true, Vec3(1.0f, 2.0f, 3.0f), 1.25f, 0.5f);
    // A play of an unknown id is still logged, which is why Plays() holds three records while
    // PlayCount("Coin") is two.
    const VoiceId stray = audio.Play("Missing", false, Vec3::Zero(), 1.0f, 1.0f);
    audio.SetPitch(second, 1.5f);
    audio.SetListener(Vec3(0.0f, 5.0f, -10.0f), Vec3::Forward(), Vec3::Up());

    ASSERT_EQ(audio.Loads().size(), 1u);
    EXPECT_EQ(audio.Loads()[0].sampleCount, 441u);
    EXPECT_EQ(audio.Loads()[0].sampleRate, 44100);
    EXPECT_NE(first, second);
    ASSERT_EQ(audio.Plays().size(), 3u);
    EXPECT_EQ(audio.PlayCount("Coin"), 2);
    // The index counts only the "Coin" plays, so 1 is the looping, placed one.
    const RecordingAudio::PlayRecord placed = audio.PlaysOf("Coin").at(1);
    EXPECT_EQ(placed.voice, second);
    EXPECT_TRUE(placed.positional);
    EXPECT_EQ(placed.position, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(placed.pitch, 1.25f);
    EXPECT_FLOAT_EQ(placed.gain, 0.5f);
    EXPECT_TRUE(placed.loaded);
    EXPECT_FALSE(audio.Plays()[2].loaded) << "a play of an id never loaded is flagged";
    EXPECT_EQ(audio.Plays()[2].voice, stray);
    ASSERT_EQ(audio.PitchChanges().size(), 1u);
    EXPECT_EQ(audio.PitchChanges()[0].voice, second);
    EXPECT_FLOAT_EQ(audio.PitchChanges()[0].pitch, 1.5f);
    EXPECT_EQ(audio.Listener().position, Vec3(0.0f, 5.0f, -10.0f));
    EXPECT_EQ(audio.ListenerUpdates(), 1);

    const VoiceId loop = audio.PlayLoop("Music", 0.25f);
    audio.SetGain(loop, 0.5f);
    audio.SetMasterGain(0.0f);
    ASSERT_EQ(audio.Loops().size(), 1u);
    // The loop record keeps the gain it started with; the later SetGain to 0.5 shows up in
    // GainChanges() instead.
    EXPECT_FLOAT_EQ(audio.Loops()[0].gain, 0.25f);
    EXPECT_EQ(audio.Plays().size(), 3u) << "loops are kept apart from the sounds played once";
    EXPECT_TRUE(audio.IsLooping("Music"));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsLooping("Music"));
    EXPECT_EQ(audio.Stops(), std::vector<VoiceId>{loop});
    // SetMasterGain adds no entry here, so one change is expected, not two.
    ASSERT_EQ(audio.GainChanges().size(), 1u);
    EXPECT_FLOAT_EQ(audio.GainChanges()[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(audio.MasterGain(), 0.0f);

    // Clearing drops the play and pitch logs but keeps the loaded sounds.
    audio.ClearPlays();
    EXPECT_TRUE(audio.Plays().empty());
    EXPECT_TRUE(audio.PitchChanges().empty());
    EXPECT_TRUE(audio.IsLoaded("Coin"));
}

}  // namespace
}  // namespace sleigh

#include "feedback/SoundManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/FlowHarness.h"
#include "feedback/SoundPitchUpdator.h"
#include "platform/core/Time.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

constexpr int kTenthOfASecond = 6;  // frames at 1/60 s
constexpr int kHalfASecond = 30;

std::vector<float> Pitches(const FlowHarness& game) {
    std::vector<float> out;
    for (const auto& change : game.audio.PitchChanges()) out.push_back(change.pitch);
    return out;
}

void ExpectPitches(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "play " << i;
}

TEST(SoundManagerPitch, QuickRepeatsClimbAndFallBackAfterAQuietHalfSecond) {
    FlowHarness game(false);
    SoundManager& sound = SoundManager::Instance();
    std::vector<float> expected;
    for (int i = 0; i < 10; ++i) {
        sound.PlayAudioWithPitch("Coin");
        expected.push_back(1.0f + 0.05f * static_cast<float>(i));
        game.Frames(kTenthOfASecond);
    }
    game.Frames(kHalfASecond - kTenthOfASecond);
    sound.PlayAudioWithPitch("Coin");
    expected.push_back(1.0f);
    ExpectPitches(Pitches(game), expected);
    EXPECT_EQ(game.audio.PlayCount("Coin"), 11);
}

TEST(SoundManagerPitch, EachIdKeepsTheValuesItWasCreatedWith) {
    FlowHarness game(false);
    SoundManager& sound = SoundManager::Instance();
    sound.PlayAudioWithPitch("Gate", 0.8f, 0.1f, 2.0f, 0.5f);
    sound.PlayAudioWithPitch("Deer");
    sound.PlayAudioWithPitch("Gate", 1.5f, 0.5f, 3.0f, 9.0f);  // later numbers are ignored
    sound.PlayAudioWithPitch("Deer");
    game.Frames(kHalfASecond + 1);
    sound.PlayAudioWithPitch("Gate");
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
    game.Frames(120);
    sound.PlayAudioWithPitch("Land");
    sound.PlayAudioWithPitch("Land");
    sound.PlayAudioWithPitch("Land");
    ExpectPitches(Pitches(game), {1.0f, 1.05f, 1.1f, 1.1f});
}

TEST(SoundManagerPitch, UpdatorsSurviveSceneLoads) {
    FlowHarness game;
    SoundManager::Instance().PlayAudioWithPitch("Coin");
    auto* updator = SoundManager::Instance().soundPitchUpdators.front().Get();
    ASSERT_NE(updator, nullptr);
    EXPECT_EQ(updator->Owner().GetScene(), &game.engine.PersistentScene());
    game.engine.LoadScene(0, LoadMode::Single);
    game.Frames(2);
    EXPECT_NE(game.engine.FindObject("CoinUPDATOR"), nullptr);
}

TEST(SoundManagerPlay, PlaysAtANodeWhenGivenOne) {
    FlowHarness game(false);
    SceneObject& source = game.engine.CreateObject("Source");
    source.Node().SetPosition({1.0f, 2.0f, 3.0f});
    SoundManager::Instance().PlayAudio("Jump", &source.Node());
    SoundManager::Instance().PlayAudio("Jump");
    const auto plays = game.audio.PlaysOf("Jump");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].positional);
    EXPECT_FLOAT_EQ(plays[0].position.y, 2.0f);
    EXPECT_FALSE(plays[1].positional);
    EXPECT_TRUE(game.audio.PitchChanges().empty());
}

}  // namespace
}  // namespace sleigh

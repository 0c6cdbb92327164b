#include "ui/TutorialHint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

constexpr Vec2 kEmptySpot{0.0f, -200.0f};  // canvas units: no button there

EngineConfig OnFolder(const std::filesystem::path& dir) {
    EngineConfig config;
    config.dataDir = dir;
    return config;
}

/// Plays from the menu into the level: whether the hint shows there.
bool HintShownInGame(FlowHarness& game) {
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    game.Frames(10);
    const SceneObject* content = game.engine.FindObject("Main/Canvas/InGameUI/Hint/Content");
    return content && content->ActiveInHierarchy();
}

PlayerInputController& Ball() {
    return *PlayerController::instance->currentPlayer->GetComponent<PlayerInputController>();
}

// A game of today's preferences (no hint flag) shows the hint; a bad landing teaches nothing; the first
// good one hides it, and the next run on the same preferences starts without it, the old values kept.
TEST(TutorialHintTest, TheHintTeachesUntilTheFirstGoodLandingAndStaysLearnedInTheNextRun) {
    const auto dir = testing::TempPath("tutorial-hint");
    sleigh::testing::RemoveTree(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.json") << "{\n  \"COINS\": 120\n}\n";
    {
        FlowHarness game(true, OnFolder(dir));
        EXPECT_EQ(game.engine.Prefs().GetInt("COINS"), 120);
        ASSERT_TRUE(HintShownInGame(game));
        Ball().perfectSlides = 0;  // landed badly, or not yet at all
        game.Frames(30);
        EXPECT_TRUE(game.engine.FindObject("Main/Canvas/InGameUI/Hint/Content")->ActiveSelf());
        EXPECT_FALSE(game.engine.Prefs().HasKey("TUTORIAL_DIVE"));
        Ball().perfectSlides = 1;  // a good landing after a flight
        game.Frames(2);
        EXPECT_FALSE(game.engine.FindObject("Main/Canvas/InGameUI/Hint/Content")->ActiveSelf());
        EXPECT_EQ(game.engine.Prefs().GetInt("TUTORIAL_DIVE"), 1);
        Ball().perfectSlides = 0;  // a later bad landing does not bring it back
        game.Frames(2);
        EXPECT_FALSE(game.engine.FindObject("Main/Canvas/InGameUI/Hint/Content")->ActiveSelf());
    }
    {
        FlowHarness game(true, OnFolder(dir));
        EXPECT_EQ(game.engine.Prefs().GetInt("COINS"), 120);
        EXPECT_FALSE(HintShownInGame(game)) << "learned in the last run";
    }
    sleigh::testing::RemoveTree(dir);
}

// On the shipped first level, with no input, the ball sets off at the top of the first down-slope: the
// tutorial says HOLD at once, and LET GO before the ball reaches the first crest, with the hand beside it.
TEST(TutorialHintTest, OnTheFirstLevelHoldShowsAtTheStartAndLetGoBeforeTheFirstCrest) {
    FlowHarness game;
    ASSERT_TRUE(HintShownInGame(game));
    const auto& hint = game.Get<TutorialHint>("Main/Canvas/InGameUI/Hint");
    const auto& word = game.Get<TextLabel>("Main/Canvas/InGameUI/Hint/Content/Word");
    const SceneObject& hand = game.Find("Main/Canvas/InGameUI/Hint/Content/Hand");
    EXPECT_EQ(hint.Showing(), TutorialHint::Cue::HOLD);
    EXPECT_EQ(word.Text(), "HOLD");
    EXPECT_TRUE(hand.ActiveInHierarchy());
    ASSERT_TRUE(hint.Course().HasRelease());
    ASSERT_TRUE(game.RunUntil([&hint] { return hint.Showing() == TutorialHint::Cue::RELEASE; }, 60 * 30));
    EXPECT_LT(PlayerController::instance->currentPlayer->Node().Position().z, hint.Course().ReleaseZ());
    EXPECT_EQ(word.Text(), "LET GO");
    EXPECT_TRUE(hand.ActiveInHierarchy());
}

}  // namespace
}  // namespace sleigh

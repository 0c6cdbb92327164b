/*
 * Drives pausing, resuming, restarting and hiding the game through the scripted harness, frame by
 * frame. The fixture taps a run into being and notes where the ball began; the tests then pause by
 * the button, by a hidden game or by a direct call, and judge the outcome by game time,
 * Time::Scale() and the ball's position. Resuming goes through a count-in with the clock still
 * stopped, while a restart goes straight back to play.
 */
#include "ui/GamePause.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "feedback/SoundManager.h"
#include "feedback/TimeManager.h"
#include "platform/core/Time.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "ui/InGameScreen.h"
#include "ui/PauseScreen.h"
#include "ui/PopupManager.h"
#include "ui/SettingsPopup.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

// A place on the menu clear of its controls, so a tap there starts the run.
constexpr Vec2 kEmptySpot{-200.0f, 100.0f};
constexpr int kCountInFrames = 180;  // the main scene's three seconds of count-in at 60 frames a second

/// A run of level 1 on the real content, a second into play.
class GamePauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.TapAt(FlowHarness::ScreenOf(kEmptySpot), 1);
        // Taken one frame after the tap and before the 60 frames of play, so the distance from
        // here tells how far the ball has rolled.
        start = Ball();
        game.Frames(60);
        ASSERT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    }
    // Goes through the current player at each call, so it holds no pointer across a restart.
    Vec3 Ball() const { return PlayerController::instance->currentPlayer->Node().Position(); }
    const UiWindow* Screen() const { return PlaytimeController::instance->currentScreen.Get(); }
    GamePause& Pause() const { return *GamePause::instance; }
    SceneObject& CountIn() const { return game.Find("PauseCanvas/CountIn"); }
    /// Taps the centre of the page's button `name`, as a player would.
    void TapPageButton(const std::string& name, int framesAfter = 3) {
        // The rectangle's centre is in canvas units, while TapAt() wants a screen point, so the
        // button's own canvas converts it. The frames after the tap let the page react before the
        // caller checks it.
        SceneObject& button = game.Find("PauseCanvas/Pause/" + name);
        const Canvas* canvas = FlowHarness::CanvasOf(button);
        game.TapAt(canvas->CanvasToScreen(button.GetComponent<UiRect>()->Rect().Center()), framesAfter);
    }
    /// The page is on and not fading out.
    bool PageShown() const {
        const PauseScreen& page = game.Get<PauseScreen>("PauseCanvas/Pause");
        return page.Owner().ActiveSelf() && !page.hide;
    }
    // The status of each progression event reported so far, in order, so a test can compare the
    // whole run of them at once.
    std::vector<std::string> Progression() const {
        std::vector<std::string> statuses;
        for (const auto& e : game.Calls("analytics.jsonl", "progression")) statuses.push_back(e["status"]);
        return statuses;
    }

    // Mutable so that the const helpers above can call harness members that are not const.
    mutable FlowHarness game;
    Vec3 start;  ///< the ball as the run began
};

TEST_F(GamePauseTest, ThePauseButtonStopsGameTimeAndResumingCountsInBeforePlayGoesOn) {
    ASSERT_TRUE(game.TapButton("Pause"));
    ASSERT_TRUE(PageShown());
    EXPECT_EQ(Screen(), InGameScreen::instance.Get()) << "the page lies over the in-game screen";
    // Read once the pause has taken hold. Stopped time must not move at all, so the later checks
    // compare for equality rather than within a tolerance.
    const double gameTime = game.engine.time.time;
    const Vec3 ball = Ball();
    game.Frames(120);
    EXPECT_DOUBLE_EQ(game.engine.time.time, gameTime) << "game time stands still";
    EXPECT_EQ(Ball(), ball) << "the ball stands still";
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);

    TapPageButton("ResumeButton");
    EXPECT_FALSE(PageShown());
    ASSERT_TRUE(CountIn().ActiveSelf());
    EXPECT_EQ(CountIn().GetComponent<TextLabel>()->text, "3");
    // With the 3 frames after the tap, at most 173 of the 180 have gone by: the last digit shows
    // and the clock still stands. The 20 frames further down carry it past the end.
    game.Frames(kCountInFrames - 10);
    EXPECT_EQ(CountIn().GetComponent<TextLabel>()->text, "1");
    EXPECT_DOUBLE_EQ(game.engine.time.time, gameTime) << "still counting in";
    EXPECT_EQ(Ball(), ball);
    game.Frames(20);
    EXPECT_FALSE(CountIn().ActiveSelf());
    EXPECT_EQ(Pause().State(), GamePause::PauseState::PLAYING);
    EXPECT_GT(game.engine.time.time, gameTime);
    EXPECT_NE(Ball(), ball) << "the ball rolls on";
}

TEST_F(GamePauseTest, AHiddenGamePausesAndStaysPausedWhenShownAgain) {
    struct Case {
        const char* name;
        bool countingIn;  // hidden during the count-in rather than in play
    };
    // Both cases run in one game, so the first must end back in play for the second to start from
    // there.
    for (const Case c : {Case{"in play", false}, Case{"during the count-in", true}}) {
        if (c.countingIn) {
            Pause().Pause();
            Pause().Resume();
            // Only 30 of the 180 frames, so the game is hidden well inside the count-in.
            game.Frames(30);
        }
        game.engine.NotifyGameShown(false);
        game.Frames(2);
        EXPECT_TRUE(PageShown()) << c.name;
        EXPECT_FALSE(CountIn().ActiveSelf()) << c.name;
        game.engine.NotifyGameShown(true);
        game.Frames(60);
        EXPECT_EQ(Pause().State(), GamePause::PauseState::PAUSED) << c.name;
        EXPECT_FLOAT_EQ(Time::Scale(), 0.0f) << c.name << ": shown again, the game waits for the player";
        Pause().Resume();
        // Two frames beyond the count-in, so that it has surely ended when the scale is read.
        game.Frames(kCountInFrames + 2);
        EXPECT_FLOAT_EQ(Time::Scale(), 1.0f) << c.name;
    }
}

// Made without the fixture, whose SetUp() would start a run. The state stays PLAYING on the menu
// too, so that value means not paused, not that a run is on.
TEST(GamePauseOffRun, NothingPausesOutsideARun) {
    FlowHarness game;
    game.engine.NotifyGameShown(false);
    game.Frames(3);
    GamePause::instance->Pause();
    game.Frames(3);
    EXPECT_EQ(GamePause::instance->State(), GamePause::PauseState::PLAYING);
    EXPECT_FALSE(game.Find("PauseCanvas/Pause").ActiveSelf());
    game.engine.NotifyGameShown(true);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
}

TEST_F(GamePauseTest, RestartIsALostAttemptAndPlaysTheSameLevelFromItsStart) {
    // The ball must have left its start first, or finding it near there after the restart would
    // prove nothing.
    ASSERT_GT((Ball() - start).Length(), 1.0f);
    const int level = LevelManager::Instance().Level();
    Pause().Pause();
    // Ten frames are far fewer than a count-in takes, so a scale of 1 afterwards shows there was
    // none, and the ball has had little time to roll away.
    TapPageButton("RestartButton", 10);
    // The first Start comes from SetUp()'s tap, the Fail from the attempt given up, and the second
    // Start from the new one.
    const std::vector<std::string> expected{"Start", "Fail", "Start"};
    EXPECT_EQ(Progression(), expected);
    // Entries 1 and 2 are the Fail and the Start after it; equal progressions mean both name the
    // same level.
    EXPECT_EQ(game.Calls("analytics.jsonl", "progression")[1]["progression"],
              game.Calls("analytics.jsonl", "progression")[2]["progression"]);
    EXPECT_EQ(LevelManager::Instance().Level(), level);
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    EXPECT_EQ(Screen(), InGameScreen::instance.Get());
    EXPECT_FALSE(PageShown());
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f) << "no count-in after a restart";
    EXPECT_LT((Ball() - start).Length(), 1.0f) << "the ball is back near its start";
    game.Frames(120);
    EXPECT_GT((Ball() - start).Length(), 1.0f) << "and the new attempt plays";
}

TEST_F(GamePauseTest, ThePageSwitchesSoundAndVibrationAndOpensTheSettings) {
    Pause().Pause();
    game.Frames(2);
    const TextLabel& sound = game.Get<TextLabel>("PauseCanvas/Pause/SoundButton/Label");
    const TextLabel& vibration = game.Get<TextLabel>("PauseCanvas/Pause/VibrationButton/Label");
    EXPECT_EQ(sound.text, "SOUND ON");
    TapPageButton("SoundButton");
    EXPECT_EQ(sound.text, "SOUND OFF");
    EXPECT_FALSE(SoundManager::Instance().UseSound());
    // The fallback is 1, so reading 0 shows the switch was really stored and not just missing.
    EXPECT_EQ(game.engine.Prefs().GetInt("Sound", 1), 0);
    // The wording at the start is not assumed; the test asks only that a tap changes it.
    const std::string before = vibration.text;
    TapPageButton("VibrationButton");
    EXPECT_NE(vibration.text, before);

    // The page being hidden and the game being paused are separate things: here the page goes away
    // while the state stays PAUSED and the scale 0, and closing the popup brings back the page
    // without starting the clock.
    TapPageButton("SettingsButton", 20);
    EXPECT_EQ(PopupManager::instance->currentPopup.Get(), SettingsPopup::instance.Get());
    EXPECT_FALSE(PageShown()) << "the page makes way for the popup";
    EXPECT_EQ(Pause().State(), GamePause::PauseState::PAUSED) << "the popup opens over the still game";
    EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
    ASSERT_TRUE(game.TapButton("Close", 20));
    EXPECT_TRUE(PageShown()) << "closing the popup goes back to the page";
    EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
}

}  // namespace
}  // namespace sleigh

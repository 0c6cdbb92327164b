/*
 * Drives the menu with scripted taps and axis input and checks when a run starts. Starts are
 * counted from the recorded analytics calls, so a double start shows up even when the final game
 * state looks right. The last test breaks a reference in the menu to check that the error stays
 * within the one call.
 */
#include "ui/MenuScreen.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/PlaytimeController.h"
#include "feedback/VibrationManager.h"
#include "ui/InGameScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

constexpr Vec2 kVibrationButton{400.0f, 800.0f};
constexpr Vec2 kEmptySpot{-200.0f, 100.0f};

// Adds each comparison as 0 or 1, so progression events with another status are read but not
// counted.
size_t Starts(const FlowHarness& game) {
    size_t n = 0;
    for (const auto& e : game.Calls("analytics.jsonl", "progression")) n += e["status"] == "Start";
    return n;
}

TEST(MenuScreenStart, TapOnAControlDoesNotStartButATapElsewhereDoes) {
    FlowHarness game;
    game.TapAt(FlowHarness::ScreenOf(kVibrationButton));
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::MENU);
    EXPECT_FALSE(VibrationManager::Instance().useVibration) << "the button itself was clicked";
    EXPECT_EQ(Starts(game), 0u);

    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    EXPECT_EQ(Starts(game), 1u);
}

TEST(MenuScreenStart, StartsOnceWhateverAsksForIt) {
    struct Case {
        const char* name;
        bool tap;
        int axisFrames;
    };
    const Case cases[] = {
        {"tap", true, 0},
        {"axis one frame", false, 1},
        {"axis held", false, 30},
        {"tap and axis together", true, 30},
    };
    for (const Case& c : cases) {
        FlowHarness game;
        // Axis and tap are scripted from the same upcoming frame, so in the combined case both ask
        // for a start at once.
        const long frame = game.NextFrame();
        if (c.axisFrames > 0) game.input.Axis(frame, c.axisFrames, 1.0f);
        if (c.tap) {
            game.input.MouseAt(frame, FlowHarness::ScreenOf(kEmptySpot));
            game.input.Hold(frame, 1);
        }
        // Runs past the 30 frames of held axis, so a second start caused by the continued input
        // would be counted.
        game.Frames(40);
        EXPECT_EQ(Starts(game), 1u) << c.name;
        EXPECT_EQ(PlaytimeController::instance->currentScreen.Get(), InGameScreen::instance.Get()) << c.name;
    }
}

TEST(MenuScreenStart, NoStartWhileTheMenuFadesOut) {
    FlowHarness game;
    UiWindow::Show<InGameScreen>();  // the menu starts fading; no run was started
    game.input.Axis(game.NextFrame(), 3, 1.0f);
    game.Frames(3);
    // If the menu were already inactive, the checks below would say nothing about input during the
    // fade.
    ASSERT_TRUE(MenuScreen::instance->Owner().ActiveSelf()) << "still fading";
    EXPECT_EQ(Starts(game), 0u);
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::MENU);
}

TEST(MenuScreenStart, PositiveAxisOnlyStarts) {
    FlowHarness game;
    // The axis is held at full strength in the negative direction, so the sign alone must keep the
    // run from starting.
    game.input.Axis(game.NextFrame(), 10, -1.0f);
    game.Frames(10);
    EXPECT_EQ(Starts(game), 0u);
}

TEST(MenuScreenShow, MissingLabelEndsOnlyThatCallWithAnErrorNamingTheMenu) {
    FlowHarness game;
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    GameManager::Instance().Fail();
    game.Frames(10);
    // The label is dropped only after a run has started and failed, so the menu's next Show,
    // caused by the retry tap, is the one that meets the empty reference.
    MenuScreen::instance->levelLabel.Reset();
    LogCapture log;
    game.TapAt(FlowHarness::ScreenOf({0.0f, -300.0f}));  // the failed page's retry button
    EXPECT_TRUE(log.Contains("Main/Canvas/Menu (MenuScreen): levelLabel is empty")) << log.Text();
    EXPECT_FALSE(MenuScreen::instance->hide) << "the base Show already ran";
    EXPECT_TRUE(MenuScreen::instance->Owner().ActiveSelf());
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::MENU);
    game.Frames(5);  // the game goes on
}

}  // namespace
}  // namespace sleigh

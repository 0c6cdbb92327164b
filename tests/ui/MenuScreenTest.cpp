#include "ui/MenuScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/PlaytimeController.h"
#include "feedback/VibrationManager.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/ui/TextLabel.h"
#include "ui/AlertPopup.h"
#include "ui/InGameScreen.h"
#include "ui/PopupManager.h"
#include "ui/SettingsWidget.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

constexpr Vec2 kVibrationButton{-310.0f, 860.0f};  // canvas units from the centre: beside the settings gear
constexpr Vec2 kEmptySpot{-200.0f, 100.0f};

/// The text of the alert's message label.
std::string AlertMessage() {
    std::vector<TextLabel*> labels;
    AlertPopup::instance->Owner().GetComponentsInChildren(labels, true);
    for (const TextLabel* label : labels)
        if (label->Owner().name == "Message") return label->text;
    return "(no message label)";
}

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

// A tap outside the controls while the settings panel is open puts the panel away and starts nothing;
// the next tap starts the run, with the panel closed.
TEST(MenuScreenStart, ATapWhileTheSettingsPanelIsOpenClosesItInsteadOfStarting) {
    FlowHarness game;
    ASSERT_TRUE(game.TapButton("ToggleSettings"));
    const SettingsWidget& settings = *game.engine.FindFirstActive<SettingsWidget>();
    ASSERT_TRUE(settings.open);
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    EXPECT_FALSE(settings.open);
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::MENU);
    EXPECT_EQ(Starts(game), 0u);
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    EXPECT_FALSE(settings.open);
}

// A level scene that cannot be loaded (broken after the start-up check): the player is told over the menu,
// a tap does not start a run on nothing but tries the scene again, and the stored level is left alone.
TEST(MenuScreenStart, ALevelThatCannotBeLoadedIsToldAndNoRunStartsWithoutIt) {
    const auto dir = sleigh::testing::TempPath("menu-missing-level");
    sleigh::testing::RemoveTree(dir);
    std::filesystem::copy(SLEIGH_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    const auto level = dir / "scenes/level1.json";
    std::filesystem::resize_file(level, 100);
    {  // the game ends (its worker with it) before its folders are removed
        EngineConfig config;
        config.contentDir = dir;
        config.dataDir = dir / "data";
        LogCapture log;
        FlowHarness game(true, config);
        ASSERT_TRUE(game.engine.LastSceneLoadFailure());
        EXPECT_NE(game.engine.LastSceneLoadFailure()->error.find("scenes/level1.json"), std::string::npos);
        game.Frames(2);
        EXPECT_EQ(PopupManager::instance->currentPopup.Get(), AlertPopup::instance.Get());
        EXPECT_EQ(AlertMessage(), "LEVEL 1 CANNOT BE LOADED");
        ASSERT_TRUE(game.TapButton("Close", 30));

        game.TapAt(FlowHarness::ScreenOf(kEmptySpot));  // tries the level again, still broken: told again
        EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::MENU);
        EXPECT_EQ(Starts(game), 0u);
        EXPECT_FALSE(game.engine.FindObject("Level1"));
        EXPECT_EQ(PopupManager::instance->currentPopup.Get(), AlertPopup::instance.Get());
        ASSERT_TRUE(game.TapButton("Close", 30));

        std::filesystem::copy_file(std::string(SLEIGH_CONTENT_DIR) + "/scenes/level1.json", level,
                                   std::filesystem::copy_options::overwrite_existing);
        game.TapAt(FlowHarness::ScreenOf(kEmptySpot));  // tries the level again, now mended
        EXPECT_TRUE(game.engine.FindObject("Level1"));
        EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::MENU);
        game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
        EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
        EXPECT_EQ(game.engine.Prefs().GetInt("Level"), 0);
    }
    sleigh::testing::RemoveTree(dir);
}

}  // namespace
}  // namespace sleigh

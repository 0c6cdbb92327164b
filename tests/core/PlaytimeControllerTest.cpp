/*
 * Plays the real main scene through menu, run, win or loss and back, with scripted taps and direct
 * calls, and checks what each step leaves behind. PlaytimeController drives the screens and phase,
 * the stored level decides which scene SceneController loads, and GameManager passes failures and
 * victories on. Results are read from the phase, the preferences, the recorded haptics and audio,
 * and the event files. A run ends once: after a win or a loss, later calls change nothing until
 * StartGame. Screens fade out, so tests step about ten frames before checking which are still
 * active.
 */
#include "core/PlaytimeController.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/SceneController.h"
#include "platform/core/Preferences.h"
#include "platform/core/Time.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/VictoryScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;
using State = GameManager::GameState;

// Where the authored controls sit (canvas units, from main.json).
constexpr Vec2 kNoThanksButton{0.0f, -560.0f};
// ScreenOf turns this into pixels: 270 + 0 x 0.5 = 270 across and 480 - 300 x 0.5 = 330 up.
constexpr Vec2 kRetryButton{0.0f, -300.0f};
// The screen's centre, which has no button under it in the menu; a tap here starts the run.
constexpr Vec2 kEmptySpot{0.0f, 0.0f};

// Goes through the live menu screen, so the main scene must be loaded first.
std::string MenuLabel() { return MenuScreen::instance->levelLabel->Text(); }
State Phase() { return GameManager::Instance().currentGameState; }

// Status and level of each progression event, in the order written. Tests compare the whole list,
// so a doubled or extra event fails as surely as a missing one.
std::vector<std::pair<std::string, std::string>> Progressions(const FlowHarness& game) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : game.Calls("analytics.jsonl", "progression"))
        out.emplace_back(e["status"].get<std::string>(), e["progression"].get<std::string>());
    return out;
}

TEST(PlaytimeControllerCycle, FreshStartShowsMenuOfLevelOneWithItsSceneBehind) {
    FlowHarness game;
    EXPECT_EQ(Phase(), State::MENU);
    EXPECT_EQ(PlaytimeController::instance->currentScreen.Get(), MenuScreen::instance.Get());
    // The stored level counts from 0 and the label from 1. Build index 0 is the main scene, so
    // level 0 is scene 1.
    EXPECT_EQ(MenuLabel(), "LEVEL 1");
    EXPECT_NE(game.engine.FindScene(1), nullptr);
    EXPECT_EQ(game.engine.FindScene(2), nullptr);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_EQ(PlaytimeController::instance->allScreens.size(), 4u);
    EXPECT_EQ(game.Calls("analytics.jsonl", "initialize").size(), 1u);
    // Only the menu stays on once the others have faded.
    game.Frames(10);
    EXPECT_TRUE(MenuScreen::instance->Owner().ActiveSelf());
    EXPECT_FALSE(InGameScreen::instance->Owner().ActiveSelf());
    EXPECT_FALSE(VictoryScreen::instance->Owner().ActiveSelf());
    EXPECT_FALSE(FailedScreen::instance->Owner().ActiveSelf());
}

TEST(PlaytimeControllerCycle, WinThenDeclineLoadsTheNextLevel) {
    FlowHarness game;
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    EXPECT_EQ(Phase(), State::INGAME);
    EXPECT_EQ(PlaytimeController::instance->currentScreen.Get(), InGameScreen::instance.Get());

    PlaytimeController::instance->Victory();
    game.Frames(10);
    EXPECT_EQ(Phase(), State::VICTORY);
    // The stored level moves on at the win itself, before the player leaves the victory screen;
    // leaving it then loads the new level.
    EXPECT_EQ(game.engine.Prefs().GetInt("Level"), 1);
    EXPECT_EQ(game.haptics.Count(HapticKind::Success), 1);
    EXPECT_EQ(game.audio.PlayCount("Win"), 1);
    EXPECT_TRUE(VictoryScreen::instance->Owner().ActiveSelf());
    EXPECT_FALSE(InGameScreen::instance->Owner().ActiveSelf());
    EXPECT_EQ(game.audio.PlayCount("Click"), 0) << "the tap that started the run hit no button";

    game.TapAt(FlowHarness::ScreenOf(kNoThanksButton));
    EXPECT_EQ(Phase(), State::MENU) << "the decline button goes back to the menu";
    EXPECT_EQ(game.audio.PlayCount("Click"), 1);
    EXPECT_EQ(MenuLabel(), "LEVEL 2");
    EXPECT_EQ(game.engine.FindScene(1), nullptr) << "the won level's scene is unloaded";
    EXPECT_NE(game.engine.FindScene(2), nullptr);
    // This is the level number, counted from 0, and so one less than the build index 2 of its
    // scene.
    EXPECT_EQ(SceneController::instance->LastLoadedLevelIndex(), 1);

    // The next run reports level 1.
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    // Complete carries 0 although the stored level is already 1 by then: the event names the level
    // that was won, not the one to come.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Start", "0"}, {"Complete", "0"}, {"Start", "1"}};
    EXPECT_EQ(Progressions(game), expected);
    const auto social = game.Calls("social.jsonl", "logAppEvent");
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0]["event"], "fb_mobile_level_achieved");
    // Checked apart from the value, since the JSON library compares numbers across types and 0.0
    // would also equal 0.
    EXPECT_TRUE(social[0]["parameters"]["fb_level"].is_number_integer());
    EXPECT_EQ(social[0]["parameters"]["fb_level"], 0);
}

TEST(PlaytimeControllerCycle, FailThenRetryReloadsTheSameLevel) {
    FlowHarness game;
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    Scene* firstCopy = game.engine.FindScene(1);
    ASSERT_NE(firstCopy, nullptr);

    GameManager::Instance().Fail();
    game.Frames(10);
    EXPECT_EQ(Phase(), State::FAILED);
    EXPECT_EQ(game.haptics.Count(HapticKind::Failure), 1);
    EXPECT_EQ(game.audio.PlayCount("Lose"), 1);
    EXPECT_TRUE(FailedScreen::instance->Owner().ActiveSelf());

    game.TapAt(FlowHarness::ScreenOf(kRetryButton));
    EXPECT_EQ(Phase(), State::MENU);
    EXPECT_EQ(MenuLabel(), "LEVEL 1");
    // A loss leaves the stored level alone, which is why the retry comes back to the same scene
    // and label.
    EXPECT_EQ(game.engine.Prefs().GetInt("Level"), 0);
    EXPECT_NE(game.engine.FindScene(1), nullptr) << "a fresh copy of the failed level";
    EXPECT_EQ(game.engine.FindScene(2), nullptr);
    const std::vector<std::pair<std::string, std::string>> expected{{"Start", "0"}, {"Fail", "0"}};
    EXPECT_EQ(Progressions(game), expected);
    EXPECT_TRUE(game.Calls("social.jsonl", "logAppEvent").empty());
}

// Wins four levels in a row from near the end of the list, to cross the wrap from the last level
// scene to the first. With 5 level scenes the stored level starts at 3, which is scene 4; the wins
// then load scenes 5, 1, 2 and 3 and leave 7 stored.
TEST(PlaytimeControllerCycle, LevelsCycleThroughTheLevelScenes) {
    FlowHarness game(false);
    const int n = static_cast<int>(game.engine.BuildList().size()) - 1;  // level scenes
    // The last expected scene is 3, so fewer level scenes would make the table wrong.
    ASSERT_GE(n, 3);
    // Has to be stored before the main scene loads, because the menu picks the level scene from it
    // on opening.
    game.engine.Prefs().SetInt("Level", n - 2);  // the last but one level
    game.engine.LoadScene(0, LoadMode::Single);
    game.Frames(3);
    const int expectedScene[] = {n, 1, 2, 3};
    for (int scene : expectedScene) {
        game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
        PlaytimeController::instance->Victory();
        // Does directly what leaving the victory screen leads to: the menu opens and replaces the
        // level scene.
        PlaytimeController::instance->LoadMenuWindow();
        game.Frames(3);
        EXPECT_NE(game.engine.FindScene(scene), nullptr) << "scene " << scene;
        int loadedLevelScenes = 0;
        // Counts from 1 to leave out the main scene, which stays loaded. More than one here would
        // mean an old level was not unloaded.
        for (int i = 1; i <= n; ++i) loadedLevelScenes += game.engine.FindScene(i) != nullptr;
        EXPECT_EQ(loadedLevelScenes, 1);
    }
    EXPECT_EQ(game.engine.Prefs().GetInt("Level"), n + 2);
}

TEST(PlaytimeControllerVictory, IsWonOnceUntilTheNextStart) {
    FlowHarness game;
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    PlaytimeController::instance->Victory();
    PlaytimeController::instance->Victory();
    EXPECT_EQ(game.engine.Prefs().GetInt("Level"), 1);
    // One Start and one Complete; a second win that got through would make it three.
    EXPECT_EQ(game.Calls("analytics.jsonl", "progression").size(), 2u);
    EXPECT_EQ(game.haptics.Count(HapticKind::Success), 1);

    // Starting a run is what allows the next win, even without going back through the menu.
    PlaytimeController::instance->StartGame();
    PlaytimeController::instance->Victory();
    EXPECT_EQ(game.engine.Prefs().GetInt("Level"), 2);
    EXPECT_EQ(game.Calls("social.jsonl", "logAppEvent").size(), 2u);
}

// After the finish the ball may still roll into a fail volume: the level stays won. And a level is lost
// once, however many fail volumes the ball falls through.
TEST(PlaytimeControllerVictory, AFallAfterTheWinOrASecondFallChangesNothing) {
    FlowHarness game;
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    PlaytimeController::instance->Victory();
    GameManager::Instance().Fail();
    // Gives a wrongly opened failed screen time to show and the victory screen time to fade, so
    // the checks below would notice either.
    game.Frames(10);
    EXPECT_EQ(Phase(), State::VICTORY);
    EXPECT_TRUE(VictoryScreen::instance->Owner().ActiveSelf());
    EXPECT_FALSE(FailedScreen::instance->Owner().ActiveSelf());
    EXPECT_EQ(game.haptics.Count(HapticKind::Failure), 0);

    // The win moved the stored level to 1, so this run and its loss are reported under 1.
    PlaytimeController::instance->StartGame();
    GameManager::Instance().Fail();
    GameManager::Instance().Fail();
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Start", "0"}, {"Complete", "0"}, {"Start", "1"}, {"Fail", "1"}};
    EXPECT_EQ(Progressions(game), expected);
    EXPECT_EQ(game.haptics.Count(HapticKind::Failure), 1);
}

// A ball that has fallen may still reach the finish volume or a finish step: a lost level stays lost.
TEST(PlaytimeControllerVictory, ALostLevelCannotBeWon) {
    FlowHarness game;
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    GameManager::Instance().Fail();
    // The win is tried by both routes, straight on the controller and through GameManager, as each
    // must refuse it by the time the level is lost.
    PlaytimeController::instance->Victory();  // the finish volume
    GameManager::Instance().Victory();        // the first finish step
    game.Frames(10);
    EXPECT_EQ(Phase(), State::FAILED);
    EXPECT_TRUE(FailedScreen::instance->Owner().ActiveSelf());
    EXPECT_FALSE(VictoryScreen::instance->Owner().ActiveSelf());
    EXPECT_EQ(game.engine.Prefs().GetInt("Level"), 0);
    const std::vector<std::pair<std::string, std::string>> expected{{"Start", "0"}, {"Fail", "0"}};
    EXPECT_EQ(Progressions(game), expected);
    EXPECT_EQ(game.haptics.Count(HapticKind::Success), 0);
    // GameManager also deals with the player on a victory, so a refused win must leave the
    // player's state alone too.
    EXPECT_NE(PlayerController::instance->currentPlayer->playerState, Player::PlayerState::VICTORY);
}

TEST(PlaytimeControllerPrefs, DeletePrefsErasesLevelAndCoins) {
    FlowHarness game;
    game.engine.Prefs().SetInt("COINS", 120);
    // Puts the Level key in place, so that there is something to erase.
    PlaytimeController::instance->Victory();
    ASSERT_TRUE(game.engine.Prefs().HasKey("Level"));
    PlaytimeController::instance->DeletePrefs();
    EXPECT_FALSE(game.engine.Prefs().HasKey("Level"));
    EXPECT_FALSE(game.engine.Prefs().HasKey("COINS"));
    // With the key gone the level reads as 0, the same as on a fresh start.
    EXPECT_EQ(LevelManager::Instance().Level(), 0);
}

// The controller sits on Panel, yet Shown is a sibling of Panel: the search starts from the
// topmost parent, not from the controller's own object. It goes depth first, so Hidden, inside
// Panel, comes before Shown.
TEST(PlaytimeControllerScreens, GathersInactiveWindowsUnderItsRootInHierarchyOrder) {
    FlowHarness game(false);
    game.engine.CreateScene("screens");
    SceneObject& root = game.engine.CreateObject("Root");
    SceneObject& panel = game.engine.CreateObject("Panel", &root.Node());
    SceneObject& hidden = game.engine.CreateObject("Hidden", &panel.Node());
    auto& first = hidden.AddComponent<FailedScreen>();
    hidden.SetActive(false);
    auto& second = game.engine.CreateObject("Shown", &root.Node()).AddComponent<MenuScreen>();
    game.engine.CreateObject("Elsewhere").AddComponent<InGameScreen>();  // another root: not gathered

    // Added last because the list is filled as the component wakes; windows have to be there
    // already, and no frame is run before the list is read.
    panel.AddComponent<PlaytimeController>();
    const auto& screens = PlaytimeController::instance->allScreens;
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].Get(), &first);
    EXPECT_EQ(screens[1].Get(), &second);
}

}  // namespace
}  // namespace sleigh

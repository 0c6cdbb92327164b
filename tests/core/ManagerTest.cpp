/*
 * Covers how Instance() picks a manager and what GameManager does when the objects it relies on
 * are absent. Most managers here answer with the one created last and fall back to an older one
 * when that is destroyed, while GameManager is found by searching the scene. Tests that pass false
 * to FlowHarness start without the main scene, so the managers they see are made by the test or on
 * demand.
 */
#include "core/Manager.h"

#include <gtest/gtest.h>

#include "player/PlayerController.h"

#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "feedback/VibrationManager.h"
#include "platform/core/Preferences.h"
#include "services/AnalyticsManager.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

TEST(ManagerInstance, CreatesOneObjectNamedAfterTheClassOnDemand) {
    FlowHarness game(false);
    VibrationManager& first = VibrationManager::Instance();
    EXPECT_EQ(first.Owner().name, "VibrationManager");
    EXPECT_EQ(&VibrationManager::Instance(), &first);
    std::vector<VibrationManager*> all;
    // Passing true includes inactive objects, so a spare hidden manager would be counted too.
    game.engine.FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST(ManagerInstance, LastCreatedWinsAndTheOtherTakesOverWhenItIsDestroyed) {
    FlowHarness game(false);
    auto& older = game.engine.CreateObject("Older").AddComponent<AnalyticsManager>();
    auto& newer = game.engine.CreateObject("Newer").AddComponent<AnalyticsManager>();
    EXPECT_EQ(&AnalyticsManager::Instance(), &newer);
    // Destroyed at once rather than at a frame's end, so the next lookup already has to fall back
    // to the older one.
    game.engine.DestroyImmediate(newer.Owner());
    EXPECT_EQ(&AnalyticsManager::Instance(), &older);
}

TEST(ManagerInstance, GameManagerIsFoundBySearchNotByRegistration) {
    FlowHarness game(false);
    auto& first = game.engine.CreateObject("First").AddComponent<GameManager>();
    game.engine.CreateObject("Second").AddComponent<GameManager>();
    EXPECT_EQ(&GameManager::Instance(), &first);
}

TEST(ManagerInstance, InactiveObjectsAreNotFound) {
    FlowHarness game(false);
    SceneObject& parked = game.engine.CreateObject("Parked");
    // Deactivated before the component is added, so the manager does not wake; Instance() then has
    // to return one on another object.
    parked.SetActive(false);
    parked.AddComponent<LevelManager>();
    EXPECT_NE(&LevelManager::Instance().Owner(), &parked);
}

// With no PlaytimeController in the scene the calls change no state, store no level and send no
// haptic or analytics event.
TEST(GameManagerWithoutController, StartsInGameAndIgnoresFailAndVictory) {
    FlowHarness game(false);
    GameManager& manager = GameManager::Instance();
    EXPECT_EQ(manager.currentGameState, GameManager::GameState::INGAME);
    manager.Fail();
    manager.Victory();
    EXPECT_EQ(manager.currentGameState, GameManager::GameState::INGAME);
    EXPECT_FALSE(game.engine.Prefs().HasKey("Level"));
    EXPECT_TRUE(game.haptics.Kinds().empty());
    EXPECT_TRUE(game.Events("analytics.jsonl").empty());
}

// A win reported where no play-time controller was found is lost: that is a fault of the scene, and the
// log says so.
TEST(GameManagerWithoutController, AVictoryItCannotPassOnIsLogged) {
    FlowHarness game(false);
    LogCapture log;
    GameManager::Instance().Victory();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("Victory")) << log.Text();
    EXPECT_FALSE(game.engine.Prefs().HasKey("Level"));
}

TEST(GameManagerVictory, WithoutAPlayerTheControllerHasStillWonInFull) {
    FlowHarness game;
    // The level brings a player controller; take it away to see the victory without one.
    std::vector<PlayerController*> controllers;
    game.engine.FindAll(controllers, true);
    // Inactive controllers are removed as well, so the victory finds no current player.
    for (PlayerController* c : controllers) game.engine.DestroyImmediate(c->Owner());
    GameManager& manager = GameManager::Instance();
    ASSERT_TRUE(manager.HasPlaytimeController());
    // The exception comes from the player step, after the play-time controller has stored the
    // level and played the haptic. The checks below rely on that order: a missing player must not
    // cost the win.
    EXPECT_THROW(manager.Victory(), NullReference);
    EXPECT_EQ(manager.currentGameState, GameManager::GameState::VICTORY);
    EXPECT_EQ(game.engine.Prefs().GetInt("Level"), 1);
    EXPECT_EQ(game.haptics.Count(HapticKind::Success), 1);
}

}  // namespace
}  // namespace sleigh

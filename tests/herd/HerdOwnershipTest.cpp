/*
 * Follows the herd's deer across a level change in the full game flow. A tap starts a level, deer
 * are added, the level is won and the victory screen is dismissed, and then the next level is
 * started. Deer are counted by name over the loaded scenes, so one left behind in any of them
 * would show up.
 */
#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/PlaytimeController.h"
#include "herd/PlayerSanta.h"
#include "platform/core/Engine.h"
#include "ui/VictoryScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

constexpr Vec2 kEmptySpot{0.0f, 0.0f};

// The search goes through the children as well, because a deer in the front row is parented to the
// player.
int CountNamed(const SceneObject& object, const std::string& name) {
    int n = object.name == name ? 1 : 0;
    for (const auto& child : object.Children()) n += CountNamed(*child, name);
    return n;
}

/// Deer objects alive in every loaded scene.
int DeerObjects(const Engine& engine) {
    int n = 0;
    for (const auto& scene : engine.Scenes())
        for (const auto& root : scene->Roots()) n += CountNamed(*root, "Deer");
    return n;
}

// Looked up anew on each call, because the player and its herd are replaced when the level
// changes.
PlayerSanta& Herd() { return PlayerSanta::Instance().Unwrap(); }

TEST(HerdOwnershipTest, DeerLiveInThePlayersSceneAndNoneOutlastsItsLevel) {
    FlowHarness game;
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    ASSERT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    game.Frames(70);  // the herd's start: the sleigh and two deer
    Herd().Add(12);
    game.Frames(30);
    ASSERT_EQ(Herd().multiplierQuantity, 15);
    const Scene* levelScene = Herd().Owner().GetScene();
    ASSERT_EQ(levelScene->BuildIndex(), 1);
    // Entry 0 is the sleigh, so the deer start at index 1; a size of 15 means 14 deer.
    for (size_t i = 1; i < Herd().instantiatedList.size(); ++i) {
        const SceneObject& deer = Herd().instantiatedList[i]->Owner();
        EXPECT_EQ(deer.GetScene(), levelScene) << "deer " << i << " belongs to the player's level";
    }
    EXPECT_EQ(DeerObjects(game.engine), 14);

    PlaytimeController::instance->Victory();
    game.Frames(10);
    VictoryScreen::instance->NoThanks();
    game.Frames(5);
    EXPECT_EQ(DeerObjects(game.engine), 0) << "the won level took its whole herd with it";

    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    // Long enough for the new herd's start, which again gives the sleigh and two deer.
    game.Frames(70);
    ASSERT_EQ(Herd().multiplierQuantity, 3);
    EXPECT_EQ(Herd().Owner().GetScene()->BuildIndex(), 2);
    EXPECT_EQ(DeerObjects(game.engine), 2) << "the new level's herd and nothing else";
}

}  // namespace
}  // namespace sleigh

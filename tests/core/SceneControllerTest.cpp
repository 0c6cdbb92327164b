#include "core/SceneController.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/LevelManager.h"
#include "platform/core/Preferences.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "player/Player.h"
#include "ui/MenuScreen.h"
#include "ui/UiWindow.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

TEST(SceneControllerIndex, LevelsWrapOverTheLevelScenes) {
    FlowHarness game(false);
    game.engine.SetBuildList({"main", "l1", "l2", "l3", "l4", "l5"});
    auto& controller = game.engine.CreateObject("Scenes").AddComponent<SceneController>();
    game.Frames(1);
    ASSERT_EQ(controller.ScenesInBuild(), 5);
    const std::pair<int, int> cases[] = {{0, 1}, {4, 5}, {5, 1}, {12, 3}, {-1, 5}};
    for (const auto& [level, index] : cases)
        EXPECT_EQ(controller.GetSceneIndexFromLevel(level), index) << level;
}

TEST(SceneControllerIndex, ABuildWithoutLevelScenesIsAClearError) {
    FlowHarness game(false);
    game.engine.SetBuildList({"scenes/main.json"});
    auto& controller = game.engine.CreateObject("Scenes").AddComponent<SceneController>();
    EXPECT_THROW(controller.LoadScene(), ContentError);
    EXPECT_THROW(controller.GetSceneIndexFromLevel(0), ContentError);
}

TEST(SceneControllerLoad, EachLoadReplacesTheCopyLoadedBefore) {
    FlowHarness game;
    Ref<SceneObject> first = game.engine.FindObject("Level1");
    ASSERT_TRUE(first);
    SceneController::instance->LoadScene();
    game.Frames(2);
    Ref<SceneObject> second = game.engine.FindObject("Level1");
    EXPECT_FALSE(first) << "the earlier copy is unloaded";
    ASSERT_TRUE(second);
    SceneController::instance->ReloadScene();
    game.Frames(2);
    EXPECT_FALSE(second);
    EXPECT_NE(game.engine.FindObject("Level1"), nullptr);
}

// The menu can be shown twice in one frame (two controls, or a control and a screen change); each show
// replaces the level, so the player still meets one course, not two laid over each other.
TEST(SceneControllerLoad, ShowingTheMenuTwiceInOneFrameLeavesOneCopyOfTheLevel) {
    FlowHarness game;
    auto copies = [&game] {
        int n = 0;
        for (const auto& scene : game.engine.Scenes()) n += scene->BuildIndex() == 1 ? 1 : 0;
        return n;
    };
    ASSERT_EQ(copies(), 1);
    LogCapture log;
    UiWindow::Show<MenuScreen>();
    UiWindow::Show<MenuScreen>();
    game.Frames(2);
    EXPECT_EQ(copies(), 1);
    std::vector<Player*> players;
    game.engine.FindAll(players, true);
    EXPECT_EQ(players.size(), 1u) << "one course, one player";
    EXPECT_FALSE(log.Contains("not loaded")) << log.Text();
}

TEST(SceneControllerLoad, TheLastLevelSceneIsFollowedByTheFirst) {
    FlowHarness game(false);
    const int n = static_cast<int>(game.engine.BuildList().size()) - 1;  // level scenes
    game.engine.Prefs().SetInt("Level", n - 1);
    game.engine.LoadScene(0, LoadMode::Single);
    game.Frames(3);
    EXPECT_NE(game.engine.FindScene(n), nullptr);
    game.engine.Prefs().SetInt("Level", n);
    SceneController::instance->LoadScene();
    game.Frames(2);
    EXPECT_EQ(game.engine.FindScene(n), nullptr);
    EXPECT_NE(game.engine.FindScene(1), nullptr);
}

// While a level plays the next one is read and its track collision built on the worker, so that its
// load builds no mesh and parses no file on the main thread, and the level left no longer holds its
// parsed file. With a budget of one thread there is no worker: the load does that work itself, and the
// level plays the same. The first level here was not prepared (the harness starts without the game's
// start-up), and its load shows what that costs.
TEST(SceneControllerLoad, TheNextLevelIsPreparedWhileOnePlaysWhenAWorkerMayRun) {
    for (const unsigned threads : {2u, 1u}) {
        SCOPED_TRACE(threads);
        EngineConfig config;
        config.threads = threads;
        FlowHarness game(true, config);
        ASSERT_NE(game.engine.FindObject("Level1"), nullptr);
        ContentLibrary& content = game.engine.Content();
        TriangleMeshCache& meshes = game.engine.Physics().World().TriangleMeshes();
        EXPECT_GT(meshes.Builds(), 0u) << "an unprepared level builds its track collision at its load";
        content.WaitForPrefetch();
        const uint64_t builds = meshes.Builds(), reads = content.FilesRead();
        LevelManager::Instance().NextLevel();
        game.engine.SetLevelsToPlay(0);  // level 3 is not prepared meanwhile: only level 2's load builds
        SceneController::instance->LoadScene();
        game.Frames(2);
        ASSERT_NE(game.engine.FindObject("Level2"), nullptr);
        const bool worker = threads > 1;
        EXPECT_EQ(meshes.Builds() == builds, worker);
        EXPECT_EQ(content.FilesRead(), reads + (worker ? 0 : 1));
        const std::vector<std::string>& scenes = game.engine.BuildList();
        EXPECT_FALSE(content.Holds(scenes[1])) << "the level left is let go";
        EXPECT_TRUE(content.Holds(scenes[2]));
        std::vector<MeshCollider*> tracks;
        game.engine.FindAll(tracks, false);
        EXPECT_GT(tracks.size(), 3u) << "level 2 has tracks whose bodies found their meshes";
    }
}

}  // namespace
}  // namespace sleigh

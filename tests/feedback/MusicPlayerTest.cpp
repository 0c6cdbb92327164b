#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "feedback/MusicPlayer.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

TEST(MusicPlayerTest, TheMenuARunAndTheFinishHaveTheirLoopsAndNoLoadRestartsThem) {
    FlowHarness game;
    PlaytimeController& flow = *PlaytimeController::instance;
    AudioService& audio = game.engine.Audio();
    EXPECT_EQ(audio.Music(), "MusicMenu");
    ASSERT_EQ(game.audio.Loops().size(), 1u);

    flow.StartGame();
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicPlay");
    EXPECT_TRUE(game.audio.IsLooping("MusicPlayDrive")) << "the first theme's layer starts with its music";
    flow.Victory();
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicFinish") << "the finish changes the music";
    flow.LoadMenuWindow();  // loads the next level's scene
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicMenu");
    flow.StartGame();
    game.Frames(5);
    flow.Fail();
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicPlay") << "the failed page keeps the run's music";
    flow.LoadMenuWindow();  // loads the failed level again
    game.Frames(5);
    const size_t started = game.audio.Loops().size();
    // A fall off the course loads the main scene alone, which starts everything again.
    game.engine.LoadScene(0, LoadMode::Single);
    game.Frames(120);
    EXPECT_EQ(audio.Music(), "MusicMenu");
    EXPECT_EQ(game.audio.Loops().size(), started) << "the menu's loop goes on through the load";
}

TEST(MusicPlayerTest, EachGroupOfThreeLevelsHasItsThemesMusicAndLayer) {
    struct Case {
        int level;  // counted from 0
        const char* music;
        const char* layer;
    };
    const Case cases[] = {{0, "MusicPlay", "MusicPlayDrive"},     {2, "MusicPlay", "MusicPlayDrive"},
                          {3, "MusicMidday", "MusicMiddayDrive"}, {6, "MusicSunset", "MusicSunsetDrive"},
                          {11, "MusicNight", "MusicNightDrive"},  {12, "MusicPlay", "MusicPlayDrive"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        FlowHarness game;
        LevelManager::Instance().persistentLevel.SetValue(c.level);
        PlaytimeController::instance->StartGame();
        game.Frames(5);
        EXPECT_EQ(game.engine.Audio().Music(), c.music);
        EXPECT_TRUE(game.audio.IsLooping(c.layer));
    }
}

}  // namespace
}  // namespace sleigh

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "core/PlaytimeController.h"
#include "feedback/MusicPlayer.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

TEST(MusicPlayerTest, TheMenuAndARunHaveTheirLoopsAndNoLoadRestartsThem) {
    FlowHarness game;
    PlaytimeController& flow = *PlaytimeController::instance;
    AudioService& audio = game.engine.Audio();
    EXPECT_EQ(audio.Music(), "MusicMenu");
    ASSERT_EQ(game.audio.Loops().size(), 1u);

    flow.StartGame();
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicPlay");
    flow.Victory();
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicPlay") << "the victory page keeps the run's music";
    flow.LoadMenuWindow();  // loads the next level's scene
    game.Frames(5);
    EXPECT_EQ(audio.Music(), "MusicMenu");
    flow.StartGame();
    game.Frames(5);
    flow.Fail();
    flow.LoadMenuWindow();  // loads the failed level again
    game.Frames(5);
    // A fall off the course loads the main scene alone, which starts everything again.
    game.engine.LoadScene(0, LoadMode::Single);
    game.Frames(120);
    EXPECT_EQ(audio.Music(), "MusicMenu");

    ASSERT_EQ(game.audio.Loops().size(), 2u) << "each loop was started once and never again";
    EXPECT_EQ(game.audio.Loops()[0].audioId, "MusicMenu");
    EXPECT_EQ(game.audio.Loops()[1].audioId, "MusicPlay");
    EXPECT_TRUE(game.audio.Stops().empty());
}

}  // namespace
}  // namespace sleigh

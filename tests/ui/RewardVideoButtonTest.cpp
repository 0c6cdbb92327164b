/*
 * Checks the reward button's two icons against the ad manager. With test mode on, the watch and
 * loading icons must swap in the very frame in which a video becomes available; with it off, the
 * button itself must go away. A bare engine without an ad manager covers the failing case.
 */
#include <gtest/gtest.h>

#include "GameRig.h"
#include "platform/core/Engine.h"
#include "services/AdManager.h"
#include "ui/RewardVideoButton.h"

namespace sleigh {
namespace {

using testing::GameRig;
using testing::kFrame;

EngineConfig Mode(bool testMode) {
    EngineConfig config;
    config.testMode = testMode;
    return config;
}

TEST(RewardVideoButtonTest, InTestModeTheIconsFollowTheVideoAvailabilityInTheSameFrame) {
    GameRig rig(Mode(true));
    Engine& engine = rig.engine;
    rig.Instantiate("templates/ui/hud.json");
    SceneObject& watch = *engine.FindObject("Hud/RewardVideoButton/WatchAdIcon");
    SceneObject& loading = *engine.FindObject("Hud/RewardVideoButton/LoadingAdIcon");
    AdManager& ads = AdManager::Instance().Unwrap();
    // Checking after every frame catches an icon that lags by even one frame, and the second check
    // keeps exactly one icon active.
    for (int frame = 1; frame <= 240; ++frame) {
        engine.RunFrame(kFrame);
        ASSERT_EQ(watch.ActiveSelf(), ads.HasRewardedVideo()) << "frame " << frame;
        ASSERT_NE(loading.ActiveSelf(), watch.ActiveSelf()) << "frame " << frame;
    }
    // Proves that a video did arrive within the 240 frames; without this, a button that only ever
    // showed loading would pass.
    EXPECT_TRUE(watch.ActiveSelf());
    EXPECT_TRUE(engine.FindObject("Hud/RewardVideoButton")->ActiveInHierarchy());
}

TEST(RewardVideoButtonTest, WhereNoVideoCanEverComeTheButtonIsNotShown) {
    GameRig rig(Mode(false));
    Engine& engine = rig.engine;
    rig.Instantiate("templates/ui/hud.json");
    engine.RunFrames(240, kFrame);
    EXPECT_FALSE(engine.FindObject("Hud/RewardVideoButton")->ActiveSelf()) << "no spinner waiting for ever";
}

TEST(RewardVideoButtonTest, WithoutAnAdManagerEveryFrameFailsWithALoggedError) {
    Engine engine;
    SceneObject& button = engine.CreateObject("RewardVideoButton");
    RewardVideoButton& widget = button.AddComponent<RewardVideoButton>();
    widget.watchAdIcon = &engine.CreateObject("Watch", &button.Node());
    widget.loadingAdIcon = &engine.CreateObject("Loading", &button.Node());
    LogCapture log;
    engine.RunFrames(3, kFrame);
    // One error for each of the 3 frames: a failed update neither stops the engine nor disables
    // the widget.
    EXPECT_EQ(log.ErrorCount(), 3);
    EXPECT_TRUE(widget.watchAdIcon->ActiveSelf()) << "the icons are left as they were";
}

}  // namespace
}  // namespace sleigh

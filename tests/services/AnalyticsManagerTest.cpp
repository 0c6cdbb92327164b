/*
 * Runs the game through FlowHarness and checks what the social and analytics services write to
 * their event files, social.jsonl and analytics.jsonl. A completed level is reported to both, but
 * the social event depends on a successful start-up of the SDK and the analytics event does not.
 * The remaining tests hide and show the game during a slow motion, and play a level while neither
 * file can be written.
 */
#include "services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/PlaytimeController.h"
#include "feedback/TimeManager.h"
#include "platform/core/Preferences.h"
#include "platform/core/Time.h"
#include "platform/sdk/SocialSdk.h"
#include "services/FacebookManager.h"
#include "ui/InGameScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

// Keeps the order of the file, so a comparison with an expected list checks the sequence of calls
// as well as their names.
std::vector<std::string> CallNames(const FlowHarness& game, const std::string& file) {
    std::vector<std::string> out;
    for (const auto& e : game.Events(file)) out.push_back(e["call"].get<std::string>());
    return out;
}

TEST(FacebookManager, StartUpInitialisesThenActivatesTheApp) {
    FlowHarness game;
    const std::vector<std::string> expected{"init", "activateApp", "setAdvertiserTrackingEnabled"};
    EXPECT_EQ(CallNames(game, "social.jsonl"), expected);
    EXPECT_EQ(game.Events("social.jsonl")[2]["enabled"], true);
}

TEST(FacebookManager, FailedInitialisationLogsOnceAndDropsLevelEventsButNotAnalytics) {
    FlowHarness game(false);
    game.engine.Social().SetFailInitialization(true);
    LogCapture log;
    // The scene is loaded by hand, after the failure has been switched on, because start-up makes
    // the init call and would otherwise succeed.
    game.engine.LoadScene(0, LoadMode::Single);
    game.Frames(3);
    EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
    AnalyticsManager::Instance().RegisterCompletion(4);
    const std::vector<std::string> social{"init"};
    EXPECT_EQ(CallNames(game, "social.jsonl"), social);
    const auto complete = game.Calls("analytics.jsonl", "progression");
    // An assertion and not an expectation, since the lines below index the first entry.
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["status"], "Complete");
    EXPECT_EQ(complete[0]["progression"], "4");
}

// Time stands still while the social network hides the game; shown again, the game goes on at the time
// scale it had, with the physics step that belongs to it, and a slow motion carries on to its end.
TEST(FacebookManager, HidingHoldsASlowMotionAndShowingResumesItWithItsStep) {
    FlowHarness game;
    TimeManager::Instance().Unwrap().StartSlowMotion(1.0f, 0.2f);
    game.Frames(3);
    const float slowed = Time::Scale();
    // Well below 1, so that a resume at full speed could not pass for a resume at the old scale.
    ASSERT_LT(slowed, 0.5f);
    game.engine.Social().NotifyGameShown(false);
    // If the slow motion went on during these hidden frames, the scale after showing would differ
    // from the stored one.
    game.Frames(30);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.0f) << "time stands still while the game is hidden";
    game.engine.Social().NotifyGameShown(true);
    EXPECT_FLOAT_EQ(Time::Scale(), slowed);
    // The physics step shrinks with the scale: at a scale of 0.2 it would be a fifth of the base
    // step.
    EXPECT_FLOAT_EQ(Time::FixedStep(), slowed * TimeManager::kBaseFixedStep);
    game.Frames(600);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f) << "the slow motion still ends";
    EXPECT_FLOAT_EQ(Time::FixedStep(), TimeManager::kBaseFixedStep);
}

TEST(AnalyticsManager, CompletionSendsTheStoredLevelToTheSocialNetworkFirst) {
    FlowHarness game;
    // The stored level differs from the number passed below, so each event reveals its source: the
    // social network gets the stored 6, analytics the passed 5.
    game.engine.Prefs().SetInt("Level", 6);
    AnalyticsManager::Instance().RegisterCompletion(5);
    const auto events = game.Calls("social.jsonl", "logAppEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "fb_mobile_level_achieved");
    EXPECT_EQ(events[0]["parameters"], nlohmann::json({{"fb_level", 6}}));
    EXPECT_TRUE(events[0]["valueToSum"].is_null());
    const auto analytics = game.Calls("analytics.jsonl", "progression");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0]["progression"], "5");
}

TEST(AnalyticsManager, UnwritableEventFilesLeaveThePlayGoingOn) {
    const auto blocker = sleigh::testing::TempPath("sleigh-flow-not-a-folder");
    std::ofstream(blocker) << "a file where the data folder should be";
    EngineConfig config;
    // A path below an ordinary file cannot be created as a folder, so both event files fail to
    // open.
    config.dataDir = blocker / "data";
    LogCapture log;
    {
        // The inner scope ends the game before the log is read and the blocking file removed.
        FlowHarness game(true, config);
        PlaytimeController::instance->StartGame();
        PlaytimeController::instance->Victory();
        EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::VICTORY);
        game.Frames(3);
    }
    EXPECT_TRUE(log.Contains("analytics events cannot be written")) << log.Text();
    EXPECT_TRUE(log.Contains("social events cannot be written")) << log.Text();
    std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace sleigh

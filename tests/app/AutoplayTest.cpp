#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "app/RunReport.h"
#include "platform/core/Clock.h"
#include "platform/core/Preferences.h"

namespace sleigh {
namespace {

std::vector<LevelRecord> PlayHeadless(int levels, uint64_t seed, const std::string& dataDir) {
    std::filesystem::remove_all(dataDir);
    const CommandLine options = CommandLine::HeadlessAutoplay(levels, seed, dataDir);
    std::string error;
    auto session = GameSession::Create(options, error);
    EXPECT_TRUE(session) << error;
    if (!session) return {};
    Engine& engine = session->GetEngine();
    RunDriver driver(*session, nullptr);
    engine.SetInputSource(&driver.Input());
    ManualClock clock(1.0 / 60.0);
    session->Start();
    while (!driver.Finished() && engine.time.frameCount < 60L * 60 * 5) {
        engine.RunFrame(clock);
        driver.AfterFrame();
    }
    EXPECT_EQ(engine.Prefs().GetInt("Level"), levels);
    return driver.Levels();
}

TEST(AutoplayTest, TheBotWinsTheFirstLevelHeadless) {
    const auto dir = (std::filesystem::temp_directory_path() / "autoplay-first-level").string();
    const auto levels = PlayHeadless(1, 1, dir);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].result, "victory");
    EXPECT_EQ(levels[0].level, 0);
    EXPECT_EQ(levels[0].scene, 1);
    EXPECT_GT(levels[0].gatesPassed, 0);
    EXPECT_GT(levels[0].herd, 3);  // gates grew the herd beyond its start
    std::filesystem::remove_all(dir);
}

TEST(AutoplayTest, TheBotFliesANiceRunAndABoostedTakeOffThroughItsBonusGate) {
    const auto dir = (std::filesystem::temp_directory_path() / "autoplay-nice-run").string();
    const auto levels = PlayHeadless(1, 1, dir);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].result, "victory");
    EXPECT_GE(levels[0].landingsNice, 1);  // two good landings in a row at least
    EXPECT_GE(levels[0].boostedTakeOffs, 1);
    EXPECT_GE(levels[0].bonusGatesPassed, 1);
    std::filesystem::remove_all(dir);
}

TEST(AutoplayTest, TheSameSeedGivesTheSameReport) {
    const auto dir = (std::filesystem::temp_directory_path() / "autoplay-determinism").string();
    const std::string a = WriteRunReport(PlayHeadless(1, 7, dir), 7);
    const std::string b = WriteRunReport(PlayHeadless(1, 7, dir), 7);
    EXPECT_EQ(a, b);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sleigh

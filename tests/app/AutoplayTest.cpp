#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "app/RunReport.h"
#include "core/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Preferences.h"

namespace sleigh {
namespace {

/// Passes the bot's input on and notes, for every frame of a run on the course, whether the touch was
/// held.
class WatchedInput : public InputSource {
public:
    WatchedInput(InputSource& bot, Engine& engine) : _bot(bot), _engine(engine) {}
    void Poll(long frame, InputSnapshot& out) override {
        _bot.Poll(frame, out);
        const GameManager* game = _engine.FindFirstActive<GameManager>();
        if (game && game->currentGameState == GameManager::GameState::INGAME) heldOnCourse.push_back(out.pointerHeld);
    }
    std::vector<bool> heldOnCourse;

private:
    InputSource& _bot;
    Engine& _engine;
};

struct Played {
    std::vector<LevelRecord> levels;
    std::vector<bool> heldOnCourse;
    std::string report;
};

Played Play(CommandLine options, const std::string& dataDir) {
    std::filesystem::remove_all(dataDir);
    options.dataDir = dataDir;
    std::string error;
    auto session = GameSession::Create(options, error);
    EXPECT_TRUE(session) << error;
    if (!session) return {};
    Engine& engine = session->GetEngine();
    RunDriver driver(*session, nullptr);
    WatchedInput input(driver.Input(), engine);
    engine.SetInputSource(&input);
    ManualClock clock(1.0 / 60.0);
    session->Start();
    while (!driver.Finished() && engine.time.frameCount < 60L * 60 * 5) {
        engine.RunFrame(clock);
        driver.AfterFrame();
    }
    return {driver.Levels(), input.heldOnCourse, WriteRunReport(driver.Levels(), options.seed, options.bot)};
}

std::string DataDir(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

CommandLine Bot(const char* name, int levels, uint64_t seed = 1) {
    CommandLine options = CommandLine::HeadlessAutoplay(levels, seed, "");
    options.bot = name;
    return options;
}

TEST(AutoplayTest, TheBotWinsTheFirstLevelHeadless) {
    const auto dir = DataDir("autoplay-first-level");
    const Played run = Play(CommandLine::HeadlessAutoplay(1, 1, ""), dir);
    ASSERT_EQ(run.levels.size(), 1u);
    EXPECT_EQ(run.levels[0].result, "victory");
    EXPECT_EQ(run.levels[0].level, 0);
    EXPECT_EQ(run.levels[0].scene, 1);
    EXPECT_GT(run.levels[0].gatesPassed, 0);
    EXPECT_GT(run.levels[0].herd, 3);  // gates grew the herd beyond its start
    EXPECT_GE(run.levels[0].herdMax, run.levels[0].herd);
    EXPECT_EQ(run.levels[0].falls, 0);
    EXPECT_EQ(Preferences(std::filesystem::path(dir) / "prefs.json").GetInt("Level"), 1);
    std::filesystem::remove_all(dir);
}

TEST(AutoplayTest, TheBotFliesANiceRunAndABoostedTakeOffThroughItsBonusGate) {
    const auto dir = DataDir("autoplay-nice-run");
    const Played run = Play(CommandLine::HeadlessAutoplay(1, 1, ""), dir);
    ASSERT_EQ(run.levels.size(), 1u);
    EXPECT_EQ(run.levels[0].result, "victory");
    EXPECT_GE(run.levels[0].landingsNice, 1);  // two good landings in a row at least
    EXPECT_GE(run.levels[0].boostedTakeOffs, 1);
    EXPECT_GE(run.levels[0].bonusGatesPassed, 1);
    std::filesystem::remove_all(dir);
}

TEST(AutoplayTest, TheSameSeedGivesTheSameReport) {
    const auto dir = DataDir("autoplay-determinism");
    EXPECT_EQ(Play(Bot("skilled", 1, 7), dir).report, Play(Bot("skilled", 1, 7), dir).report);
    const std::string random = Play(Bot("random", 1, 7), dir).report;
    EXPECT_EQ(random, Play(Bot("random", 1, 7), dir).report);
    EXPECT_NE(random.find("\"bot\": \"random\""), std::string::npos);
    std::filesystem::remove_all(dir);
}

// On the first level, which every bot but the random one may win: the idle bot never touches the
// course, the holding one never lets go, the random one does both; every one of them gets through the
// menu and the result page.
TEST(AutoplayTest, EachBotPlaysTheCourseItsOwnWay) {
    const auto dir = DataDir("autoplay-skills");
    const struct {
        const char* bot;
        bool pressesSometimes;
        bool releasesSometimes;
    } cases[] = {{"idle", false, true}, {"hold", true, false}, {"random", true, true}, {"skilled", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bot);
        const Played run = Play(Bot(c.bot, 1), dir);
        ASSERT_EQ(run.levels.size(), 1u);
        ASSERT_GT(run.heldOnCourse.size(), 600u);
        // The start tap's release falls in the run's first frame.
        const std::vector<bool> course(run.heldOnCourse.begin() + 2, run.heldOnCourse.end() - 2);
        EXPECT_EQ(std::count(course.begin(), course.end(), true) > 0, c.pressesSometimes);
        EXPECT_EQ(std::count(course.begin(), course.end(), false) > 0, c.releasesSometimes);
    }
    std::filesystem::remove_all(dir);
}

TEST(AutoplayTest, AStartLevelIsPlayedAndOnlyAWinIsStored) {
    const auto dir = DataDir("autoplay-start-level");
    CommandLine options = Bot("idle", 1);
    options.startLevel = 3;  // a level the idle bot cannot win
    const Played lost = Play(options, dir);
    ASSERT_EQ(lost.levels.size(), 1u);
    EXPECT_EQ(lost.levels[0].level, 2);
    EXPECT_EQ(lost.levels[0].scene, 3);
    EXPECT_EQ(lost.levels[0].result, "failed");
    EXPECT_GE(lost.levels[0].falls, 1);
    EXPECT_FALSE(Preferences(std::filesystem::path(dir) / "prefs.json").HasKey("Level"));

    options.bot = "skilled";
    const Played won = Play(options, dir);
    ASSERT_EQ(won.levels.size(), 1u);
    EXPECT_EQ(won.levels[0].result, "victory");
    EXPECT_EQ(Preferences(std::filesystem::path(dir) / "prefs.json").GetInt("Level"), 3);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sleigh

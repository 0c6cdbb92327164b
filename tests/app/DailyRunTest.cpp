#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

class DailyRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::RemoveTree(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { testing::RemoveTree(_dir); }
    /// `sleighride --headless` with `args` (the test's report file added); its report.
    nlohmann::json Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--report", (_dir / "report.json").string()});
        std::string error;
        const auto options = CommandLine::Parse(args, error);
        EXPECT_TRUE(options) << error;
        if (!options) return {};
        auto session = GameSession::Create(*options, error);
        EXPECT_TRUE(session) << error;
        if (!session) return {};
        LogCapture quiet;
        EXPECT_EQ(RunHeadless(*session), 0) << quiet.Text();
        session.reset();
        return nlohmann::json::parse(std::ifstream(_dir / "report.json"));
    }
    /// `sleighride --headless --bot skilled --daily DATE` on the test's data folder; its report.
    nlohmann::json RunDaily(const std::string& date, std::vector<std::string> more = {}) {
        more.insert(more.end(),
                    {"--bot", "skilled", "--daily", date, "--data-dir", (_dir / "data").string()});
        return Run(more);
    }
    int Stored(const char* key) const { return Preferences(_dir / "data" / "prefs.json").GetInt(key, -1); }

    fs::path _dir = testing::TempPath("daily-run-test");
};

// The bots play the day's course from the command line; it pays, keeps a best of its own with its ghost,
// and leaves the level counter and the levels' bests alone.
TEST_F(DailyRunTest, TheSkilledBotWinsTheDailyCourseTwiceTheSecondTimeAgainstItsGhost) {
    const nlohmann::json first = RunDaily("2027-01-04");
    ASSERT_EQ(first["played"], 1);
    const nlohmann::json& level = first["levels"][0];
    EXPECT_EQ(level["daily"], "2027-01-04");
    EXPECT_TRUE(level["scene"].is_null());
    EXPECT_EQ(level["result"], "victory");
    EXPECT_GT(level["herd"].get<int>(), 1);
    EXPECT_GT(level["coins"].get<int>(), 0) << "a won daily course pays";
    EXPECT_TRUE(level["newBest"].get<bool>());
    EXPECT_FALSE(level["ghost"].get<bool>());
    EXPECT_EQ(Stored("Level"), -1) << "the level counter is never written";
    EXPECT_EQ(Stored("BestHerdDaily2027-01-04"), level["herd"].get<int>());
    EXPECT_EQ(Stored("BestHerd1"), -1);
    EXPECT_TRUE(fs::exists(_dir / "data" / "ghost-daily-2027-01-04.json"));

    const nlohmann::json second = RunDaily("2027-01-04");
    EXPECT_TRUE(second["levels"][0]["ghost"].get<bool>()) << "the day's best run plays beside the ball";
    EXPECT_EQ(second["levels"][0]["poseHash"], level["poseHash"]) << "the same course, played the same";
    EXPECT_EQ(Stored("COINS"), second["levels"][0]["coins"].get<int>());
    EXPECT_EQ(Stored("Level"), -1);
}

// A recorded run on a daily course replays into the same state: the recording names the day.
TEST_F(DailyRunTest, ARecordedDailyRunReplaysTheSameCourse) {
    const std::string recording = (_dir / "daily.rec").string();
    const nlohmann::json played = RunDaily("2027-01-07", {"--record", recording});
    ASSERT_EQ(played["levels"][0]["daily"], "2027-01-07");
    const nlohmann::json replayed = Run({"--replay", recording, "--data-dir", (_dir / "replay").string()});
    EXPECT_EQ(replayed, played);
}

// Every day of a week asks for play: the skilled bot wins, a ball left alone loses, as on a shipped level.
TEST_F(DailyRunTest, EveryDayOfAWeekIsWonByTheSkilledBotAndLostByTheIdleOne) {
    for (const char* day :
         {"2027-01-04", "2027-01-05", "2027-01-06", "2027-01-07", "2027-01-08", "2027-01-09", "2027-01-10"}) {
        for (const auto& [bot, result] : {std::pair{"skilled", "victory"}, std::pair{"idle", "failed"}}) {
            testing::RemoveTree(_dir / "data");
            const nlohmann::json report =
                Run({"--bot", bot, "--daily", day, "--data-dir", (_dir / "data").string()});
            EXPECT_EQ(report["levels"][0]["result"], result) << bot << " on " << day;
        }
    }
}

}  // namespace
}  // namespace sleigh

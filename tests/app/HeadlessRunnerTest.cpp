#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "TestSupport.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"

namespace sleigh {
namespace {

struct RunResult {
    int exitCode = -1;
    long frames = 0;
    std::string log;
};

RunResult RunHeadlessGame(CommandLine options) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("headless-runner-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(::getpid()));
    sleigh::testing::RemoveTree(dir);
    options.headless = true;
    options.dataDir = dir.string();
    std::string error;
    auto session = GameSession::Create(options, error);
    EXPECT_TRUE(session) << error;
    if (!session) return {};
    LogCapture log;
    RunResult result;
    result.exitCode = RunHeadless(*session);
    result.frames = session->GetEngine().time.frameCount;
    result.log = log.Text();
    session.reset();  // its worker may still be writing into the data folder
    sleigh::testing::RemoveTree(dir);
    return result;
}

// Nobody plays (no bot): a level budget cannot be met, and the run says so instead of ending quietly.
TEST(HeadlessRunnerTest, ARunThatStopsShortOfItsLevelBudgetSaysSoAndFails) {
    CommandLine options;
    options.levels = 2;
    const RunResult stuck = RunHeadlessGame(options);
    EXPECT_EQ(stuck.exitCode, 1);
    EXPECT_NE(stuck.log.find("stopped after 0 of 2 levels: no level started or ended in 36000 frames"),
              std::string::npos)
        << stuck.log;
    EXPECT_LE(stuck.frames, kStuckRunFrames + 1);

    options.frames = 120;  // a frame budget of the caller's own ends the run as asked, with a word
    const RunResult framesOut = RunHeadlessGame(options);
    EXPECT_EQ(framesOut.exitCode, 0);
    EXPECT_EQ(framesOut.frames, 120);
    EXPECT_NE(framesOut.log.find("--frames 120 ran out after 0 of 2 levels"), std::string::npos)
        << framesOut.log;
}

// A level file broken while the game runs (after the start-up check passed): the run ends at the load
// that fails, with one line naming the file and exit code 1, and the progress won so far is kept.
TEST(HeadlessRunnerTest, ALevelThatCannotBeLoadedMidRunEndsTheRunAtOnce) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("headless-load-failure-" + std::to_string(::getpid()));
    sleigh::testing::RemoveTree(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(SLEIGH_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    CommandLine options = CommandLine::HeadlessAutoplay(5, 1, (dir / "data").string());
    options.contentDir = (dir / "content").string();
    std::string error;
    auto session = GameSession::Create(options, error);
    ASSERT_TRUE(session) << error;
    // Level 2's scene is prepared while level 1 is in the menu; level 3's is read when level 2 loads.
    std::filesystem::resize_file(dir / "content/scenes/level3.json", 100);
    LogCapture log;
    EXPECT_EQ(RunHeadless(*session), 1);
    const std::string text = log.Text();
    EXPECT_NE(text.find("scene load failed: scenes/level3.json: malformed JSON"), std::string::npos) << text;
    EXPECT_EQ(text.find("no level started or ended"), std::string::npos) << text;
    EXPECT_EQ(log.ErrorCount(), 1) << text;
    session.reset();
    EXPECT_EQ(Preferences(dir / "data/prefs.json").GetInt("Level"), 2) << "the two levels won stay won";
    sleigh::testing::RemoveTree(dir);
}

}  // namespace
}  // namespace sleigh

/*
 * Records headless runs of the game and plays them back, expecting a replay to give the same
 * report as the run it came from. Most tests go through Run, which creates a session from command
 * line options and plays it to its end; Replay builds the options for the second pass. The last
 * test drives the engine frame by frame through a RunTape instead, so that it can hide the window
 * at a chosen frame. Recordings, reports and saved progress lie in one folder per test, and the
 * steps depend on their order, since a replay reads what an earlier run wrote.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/RunDriver.h"
#include "app/RunTape.h"
#include "platform/core/Clock.h"
#include "replay/InputRecording.h"

namespace sleigh {
namespace {

/// A folder of its own for each test, gone afterwards.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id keep tests that run side by side out of each other's
        // folders.
        _dir =
            std::filesystem::temp_directory_path() /
            ("replay-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        sleigh::testing::RemoveTree(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { sleigh::testing::RemoveTree(_dir); }

    std::string Path(const char* name) const { return (_dir / name).string(); }

    // Gives the game's exit code, or -1 when no session could be created, a value that no test
    // expects.
    static int Run(const CommandLine& options) {
        std::string error;
        auto session = GameSession::Create(options, error);
        EXPECT_TRUE(session) << error;
        return session ? RunHeadless(*session) : -1;
    }
    // Sets no seed, bot or start level, so a replay can match the recorded report only if these
    // come from the recording.
    static CommandLine Replay(const std::string& recording, const std::string& report) {
        CommandLine options;
        options.headless = true;
        options.replay = recording;
        options.report = report;
        return options;
    }
    // A missing file reads as empty text, and two missing reports would compare equal. The tests
    // therefore also look for expected words in the report.
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path _dir;
};

TEST_F(ReplayTest, ALevelPlayedByTheBotReplaysIntoTheSameReportFromTheRecordedProgress) {
    // The first level is played without a recording, so the recorded run starts from saved progress.
    CommandLine first = CommandLine::HeadlessAutoplay(1, 5, Path("data"));
    ASSERT_EQ(Run(first), 0);
    // The copy keeps the data folder of the first run, and that is how the saved progress reaches
    // the recorded run.
    CommandLine recorded = first;
    recorded.record = Path("run.json");
    recorded.report = Path("recorded.json");
    ASSERT_EQ(Run(recorded), 0);

    ASSERT_EQ(Run(Replay(Path("run.json"), Path("replayed.json"))), 0);
    const std::string report = Read(Path("recorded.json"));
    EXPECT_EQ(Read(Path("replayed.json")), report);
    EXPECT_NE(report.find("\"level\": 1,"), std::string::npos) << report;
    EXPECT_NE(report.find("\"result\": \"victory\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"poseHash\": \""), std::string::npos) << report;

    std::string error;
    const auto recording = InputRecording::Load(Path("run.json"), error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->seed, 5u);
    // The recording holds the progress as it was at the start of its run. The first run moved
    // Level from 0 to 1 and the recorded run moved it on to 2, so a replay starting from the
    // folder's present state would play another level.
    EXPECT_EQ(recording->preferences.at("Level"), 1);
    EXPECT_GT(recording->poseChecks.size(), 10u);
    // The recorded run's saved progress is untouched by the replay.
    EXPECT_NE(Read(Path("data/prefs.json")).find("\"Level\": 2"), std::string::npos)
        << Read(Path("data/prefs.json"));
}

TEST_F(ReplayTest, ARunOfAnotherBotAtAStartLevelReplaysIntoTheSameReport) {
    CommandLine recorded = CommandLine::HeadlessAutoplay(1, 3, Path("data"));
    recorded.bot = "hold";
    // The start level counts from 1, while the report and the "Level" preference count from 0, so
    // 4 appears as 3 below.
    recorded.startLevel = 4;
    recorded.record = Path("run.json");
    recorded.report = Path("recorded.json");
    ASSERT_EQ(Run(recorded), 0);
    ASSERT_EQ(Run(Replay(Path("run.json"), Path("replayed.json"))), 0);
    const std::string report = Read(Path("recorded.json"));
    EXPECT_EQ(Read(Path("replayed.json")), report);
    EXPECT_NE(report.find("\"bot\": \"hold\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"level\": 3,"), std::string::npos) << report;
    std::string error;
    const auto recording = InputRecording::Load(Path("run.json"), error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->bot, "hold");
    EXPECT_EQ(recording->preferences.at("Level"), 3);  // the start level, though it was never stored
}

TEST_F(ReplayTest, ARecordingMadeOnOtherContentOrByAnotherVersionIsRefused) {
    InputRecording r;
    r.game = std::string(GameVersion());
    r.content = ContentIdentity(SLEIGH_CONTENT_DIR);
    r.frameCount = 10;
    r.frameSeconds = {{1, 1.0 / 60.0}};
    r.input = {{1, InputSnapshot{}}};
    std::string error;
    ASSERT_TRUE(r.Save(Path("good.json"), error)) << error;
    // The unchanged recording has to be accepted first; only then does each refusal below come
    // from the single field that was changed.
    EXPECT_TRUE(GameSession::Create(Replay(Path("good.json"), ""), error)) << error;

    InputRecording otherContent = r;
    otherContent.content = "0000000000000001";
    ASSERT_TRUE(otherContent.Save(Path("content.json"), error)) << error;
    EXPECT_FALSE(GameSession::Create(Replay(Path("content.json"), ""), error));
    EXPECT_NE(error.find("was made on other content"), std::string::npos) << error;

    InputRecording otherVersion = r;
    otherVersion.game = "0.0-other";
    ASSERT_TRUE(otherVersion.Save(Path("version.json"), error)) << error;
    EXPECT_FALSE(GameSession::Create(Replay(Path("version.json"), ""), error));
    EXPECT_NE(error.find("was made by sleighride 0.0-other"), std::string::npos) << error;

    CommandLine intoSavedProgress = Replay(Path("good.json"), "");
    // The recording is still the good one, so the folder, which is not empty, is the only thing
    // left to refuse.
    intoSavedProgress.dataDir = _dir.string();  // holds the recordings
    EXPECT_FALSE(GameSession::Create(intoSavedProgress, error));
    EXPECT_NE(error.find("needs an empty data folder"), std::string::npos) << error;
}

TEST_F(ReplayTest, AReplayThatGoesOutOfStepStopsAtTheFirstPoseCheckThatDiffersUnlessAnotherBuildMadeIt) {
    CommandLine recorded = CommandLine::HeadlessAutoplay(1, 1, Path("data"));
    // Without a level count the run is bounded by its 600 frames alone.
    recorded.levels.reset();
    recorded.frames = 600;
    recorded.record = Path("run.json");
    ASSERT_EQ(Run(recorded), 0);
    std::string error;
    auto recording = InputRecording::Load(Path("run.json"), error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->build, InputRecording::ThisBuild());
    // Without the bot's taps the level never starts, and the ball stays where the menu holds it.
    recording->input.resize(1);
    // Made by this kind of build (or before builds were named), a differing pose ends the replay; made by
    // the other kind, the replay plays to its end and says from where its poses differed.
    const std::string other = recording->build == "desktop" ? "browser" : "desktop";
    struct Case {
        std::string build;
        int exitCode;
        const char* printed;
    };
    for (const Case& c :
         {Case{recording->build, 1, "the replay went out of step with its recording at frame "},
          Case{"", 1, "the replay went out of step with its recording at frame "},
          Case{other, 0, "poses differ from the recorded ones in their last bits from frame "}}) {
        SCOPED_TRACE("recorded by \"" + c.build + "\"");
        recording->build = c.build;
        ASSERT_TRUE(recording->Save(Path("cut.json"), error)) << error;
        // Removes the report of the case before, so the check at the end of the loop tells what
        // this case wrote.
        std::filesystem::remove(Path("report.json"));
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Run(Replay(Path("cut.json"), Path("report.json"))), c.exitCode);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        // A replay that stops out of step leaves no report, while one that plays to its end writes
        // it despite the differing poses.
        EXPECT_EQ(std::filesystem::exists(Path("report.json")), c.exitCode == 0);
    }
}

/// Plays 150 frames through a tape, the window going away after frame 60 and coming back after frame 90;
/// returns the time scale the game ran each frame at.
std::vector<float> TimeScalesAroundAHiddenWindow(const CommandLine& options) {
    std::string error;
    auto session = GameSession::Create(options, error);
    EXPECT_TRUE(session) << error;
    if (!session) return {};
    Engine& engine = session->GetEngine();
    // Frame times come from this clock and not from real time, so the speed of the machine has no
    // influence.
    ManualClock clock;
    RunDriver driver(*session, nullptr);
    RunTape tape(*session, driver.Input(), clock);
    engine.SetInputSource(&tape);
    session->Start();
    std::vector<float> scales;
    // The same loop serves the recording and the replay. The live run stops at 150 frames, and a
    // replay also stops if its tape runs out sooner, which shows up as a shorter list.
    while (engine.time.frameCount < 150 && !tape.Ended()) {
        // At this point 60 frames are complete, so the change first applies to frame 61, whose
        // time scale is stored at index 60.
        if (engine.time.frameCount == 60) tape.WindowShown(false);  // a replay ignores the real window
        if (engine.time.frameCount == 90) tape.WindowShown(true);
        engine.RunFrame(tape);
        driver.AfterFrame();
        EXPECT_TRUE(tape.AfterFrame());
        scales.push_back(engine.time.timeScale);
    }
    // The tape is destroyed before the session that owns the engine, so the engine must let go of
    // it first.
    engine.SetInputSource(nullptr);
    EXPECT_EQ(tape.Finish(driver), 0);
    return scales;
}

TEST_F(ReplayTest, TheWindowGoingAwayIsRecordedAndReplayedAtItsFrame) {
    CommandLine recorded = CommandLine::HeadlessAutoplay(1, 1, Path("data"));
    recorded.record = Path("run.json");
    const std::vector<float> live = TimeScalesAroundAHiddenWindow(recorded);
    ASSERT_EQ(live.size(), 150u);
    // Index i holds frame i + 1: index 59 is the last frame before the window goes away, and index
    // 90 the first after it is back.
    EXPECT_EQ(live[59], 1.0f);
    EXPECT_EQ(live[60], 0.0f);  // frame 61: the game is paused while the window is away
    EXPECT_EQ(live[90], 1.0f);
    // Comparing the whole lists checks the length as well as the exact frames at which the pause
    // begins and ends.
    EXPECT_EQ(TimeScalesAroundAHiddenWindow(Replay(Path("run.json"), "")), live);
}

}  // namespace
}  // namespace sleigh

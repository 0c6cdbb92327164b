/*
 * Plays levels in a whole game on one data folder and checks what a win leaves behind: a best in
 * the preferences and a recorded path that the next attempt shows as a ghost. Each game is built,
 * played and destroyed in turn, so whatever the next one knows has come through the folder's
 * prefs.json and ghost files. Most tests set the herd by hand just before ending a run, which
 * fixes the result without steering. The last two tests use the headless bot and direct calls to
 * the store instead.
 */
#include "progress/BestRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/PlaytimeController.h"
#include "herd/PlayerSanta.h"
#include "platform/core/Preferences.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "ui/GamePause.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

// Tapping here starts a run; every harness test taps the same spot, so that attempts get identical
// input.
constexpr Vec2 kEmptySpot{-200.0f, 100.0f};

/// Runs of the first level on one data folder, as a player playing it again would.
class BestRunsTest : public ::testing::Test {
protected:
    // Cleared before as well as after: a best left by an aborted run would give the first attempt
    // a ghost and fail the "no best yet" checks.
    void SetUp() override { sleigh::testing::RemoveTree(_dir); }
    void TearDown() override { sleigh::testing::RemoveTree(_dir); }
    EngineConfig Config() const {
        EngineConfig config;
        config.dataDir = _dir;
        return config;
    }
    /// Sets the stored level back to the first, as a replay of it from the level select would play it.
    void BackToTheFirstLevel() const {
        // Opens its own Preferences on the file, so call it between games, once the previous
        // harness is destroyed. The bests stored beside the level stay as they are.
        Preferences prefs(_dir / "prefs.json");
        prefs.SetInt("Level", 0);
        prefs.Flush();
    }
    static Vec3 Ball() { return PlayerController::instance->currentPlayer->Node().Position(); }
    /// Starts the level and plays `frames` with no input, then wins it with a herd of `herd`.
    static void PlayAndWin(FlowHarness& game, int frames, int herd) {
        game.TapAt(FlowHarness::ScreenOf(kEmptySpot), 1);
        game.Frames(frames);
        // The herd is written before Victory(), which ends the run with it. Setting it after would
        // leave the result to whatever the ball had gathered.
        PlayerSanta::Instance().Unwrap().multiplierQuantity = herd;
        PlaytimeController::instance->Victory();
        game.Frames(2);
    }
    static bool NewBestShown(FlowHarness& game) {
        return game.Find("Main/Canvas/Victory/NewBest").ActiveSelf();
    }

    std::filesystem::path _dir = testing::TempPath("best-runs-test");
};

TEST_F(BestRunsTest, AWonRunBecomesTheBestAndItsGhostFollowsItsPathOnTheNextAttempt) {
    // The ball's position after 30, 60, ... 180 frames, to be compared with the ghost at the same
    // frames of the second attempt.
    std::vector<Vec3> path;
    {
        FlowHarness game(true, Config());
        game.TapAt(FlowHarness::ScreenOf(kEmptySpot), 1);
        for (int i = 0; i < 6; ++i) {
            game.Frames(30);
            path.push_back(Ball());
        }
        EXPECT_EQ(BestRuns::instance->Ghost(), nullptr) << "no best yet, no ghost";
        PlayerSanta::Instance().Unwrap().multiplierQuantity = 12;
        PlaytimeController::instance->Victory();
        game.Frames(2);
        EXPECT_TRUE(NewBestShown(game));
        EXPECT_TRUE(BestRuns::instance->LastOutcome().newBest);
        EXPECT_EQ(BestRuns::StoredBest(1).herd, 12);
        EXPECT_EQ(BestRuns::instance->LastOutcome().stars, 2);
    }
    // The first game is gone by now, so this file and the preferences are all that the second one
    // can start from.
    ASSERT_TRUE(std::filesystem::exists(GhostTrack::FileFor(_dir, 1)));
    BackToTheFirstLevel();
    FlowHarness game(true, Config());
    EXPECT_EQ(BestRuns::StoredBest(1).herd, 12) << "the best survives a restart of the game";
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot), 1);
    ASSERT_NE(BestRuns::instance->Ghost(), nullptr);
    for (const Vec3 expected : path) {
        game.Frames(30);
        // Compared with both the old path and the ball of this run: the first check shows that the
        // recording is followed, the second that equal input still gives equal play. The half unit
        // leaves room for a ghost placed between recorded samples.
        const Vec3 ghost = BestRuns::instance->Ghost()->Node().Position();
        EXPECT_LT(Vec3::Distance(ghost, expected), 0.5f) << "the same input: the ghost rides with the ball";
        EXPECT_LT(Vec3::Distance(ghost, Ball()), 0.5f);
    }
    // A smaller herd is no new best, and the ghost goes with the run.
    PlayerSanta::Instance().Unwrap().multiplierQuantity = 5;
    PlaytimeController::instance->Victory();
    game.Frames(2);
    EXPECT_FALSE(NewBestShown(game));
    EXPECT_FALSE(BestRuns::instance->LastOutcome().newBest);
    // The outcome still says that the run had a ghost, although the ghost itself is already gone,
    // as the next line checks.
    EXPECT_TRUE(BestRuns::instance->LastOutcome().ghost);
    EXPECT_EQ(BestRuns::instance->Ghost(), nullptr);
    EXPECT_EQ(BestRuns::StoredBest(1).herd, 12);
}

TEST_F(BestRunsTest, NoGhostWhenSwitchedOffAndNoBestFromALostOrRestartedRun) {
    {
        // Sets the best to beat: a herd of 8, with its ghost, which all the cases below start
        // from.
        FlowHarness game(true, Config());
        PlayAndWin(game, 30, 8);
    }
    struct Case {
        const char* name;
        bool ghostsOn;
        enum { LOSE, RESTART, WIN } end;
    };
    // The order matters because the cases share the folder. The winning case raises the best to
    // 20, so it comes last; before it, the other two must still find 8.
    const Case cases[] = {
        {"lost", true, Case::LOSE}, {"restarted", true, Case::RESTART}, {"ghosts off", false, Case::WIN}};
    for (const Case& c : cases) {
        BackToTheFirstLevel();
        FlowHarness game(true, Config());
        // Set before the tap, since the ghost is looked for as soon as the run has started.
        game.engine.Prefs().SetInt(BestRuns::kGhostsKey, c.ghostsOn ? 1 : 0);
        game.TapAt(FlowHarness::ScreenOf(kEmptySpot), 1);
        EXPECT_EQ(BestRuns::instance->Ghost() != nullptr, c.ghostsOn) << c.name;
        game.Frames(30);
        // 20 would beat the stored 8, so a lost or restarted run that was wrongly kept would show
        // in the check below.
        PlayerSanta::Instance().Unwrap().multiplierQuantity = 20;
        if (c.end == Case::LOSE) GameManager::Instance().Fail();
        if (c.end == Case::RESTART) {
            GamePause::instance->Pause();
            GamePause::instance->Restart();
        }
        if (c.end == Case::WIN) PlaytimeController::instance->Victory();
        game.Frames(5);
        EXPECT_EQ(BestRuns::StoredBest(1).herd, c.end == Case::WIN ? 20 : 8) << c.name;
    }
}

// The headless runs the issue names: the second run of the same levels finds a best for each and plays
// against its ghost; the report says so level by level.
TEST_F(BestRunsTest, ASecondBotRunOfTheSameLevelsPlaysAgainstTheirGhosts) {
    nlohmann::json reports[2];
    for (int run = 0; run < 2; ++run) {
        CommandLine options = CommandLine::HeadlessAutoplay(3, 1, _dir.string());
        options.headless = true;
        // The first run's wins have moved the stored level on, so the second is sent back to level
        // 1; the reports can be compared only if both cover the same levels.
        if (run == 1) options.startLevel = 1;
        options.report = (_dir / ("report" + std::to_string(run) + ".json")).string();
        std::string error;
        auto session = GameSession::Create(options, error);
        ASSERT_TRUE(session) << error;
        ASSERT_EQ(RunHeadless(*session), 0);
        // Closes the session before its report is read and before the next run opens the same
        // folder.
        session.reset();
        std::ifstream in(options.report);
        reports[run] = nlohmann::json::parse(in);
    }
    for (int level = 0; level < 3; ++level) {
        const auto& first = reports[0]["levels"][level];
        const auto& second = reports[1]["levels"][level];
        ASSERT_EQ(first["result"], "victory");
        EXPECT_EQ(first["newBest"], true) << level;
        EXPECT_EQ(first["ghost"], false) << level;
        EXPECT_EQ(first["best"]["herd"], first["herd"]) << level;
        EXPECT_EQ(first["best"]["coins"], 50) << level;
        EXPECT_EQ(second["ghost"], true) << level;
        // Equal herds are no new best: only a larger one replaces what is stored.
        EXPECT_EQ(second["newBest"], false) << level << ": the same play ties its best";
        EXPECT_EQ(second["best"], first["best"]) << level;
        EXPECT_EQ(second["poseHash"], first["poseHash"]) << level << ": a ghost never touches the play";
        EXPECT_GE(second["stars"], 1);
        EXPECT_LE(second["stars"], 3);
    }
}

// A daily course's best is kept by its date, for the last week's days only, beside the levels' bests.
TEST_F(BestRunsTest, DailyBestsAreKeptByDateForTheLastDaysOnly) {
    // No game runs in this test to make the folder, so it is made here.
    std::filesystem::create_directories(_dir);
    Preferences prefs(_dir / "prefs.json");
    GhostTrack track;
    // The track keeps its default scene, so storing it without a day files it as a level's best,
    // and with a day under that date.
    track.poses = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    BestRuns::Store(prefs, _dir, track, LevelBest{12, 3, 40});  // scene 0's level best
    const char* days[] = {"2027-01-01", "2027-01-02", "2027-01-03", "2027-01-04", "2027-01-05",
                          "2027-01-06", "2027-01-07", "2027-01-08", "2027-01-09"};
    for (const char* day : days) BestRuns::Store(prefs, _dir, track, LevelBest{20, 5, 60}, day);
    for (size_t i = 0; i < std::size(days); ++i) {
        // True for the last kKeptDailyBests entries of the list. If that were 7, index 1 gives 8
        // of 9 and is dropped, while index 2 gives 9 and is kept.
        const bool kept = i + BestRuns::kKeptDailyBests >= std::size(days);
        EXPECT_EQ(prefs.GetInt(std::string("BestHerdDaily") + days[i], 0), kept ? 20 : 0) << days[i];
        // The figures and the ghost file of a day must go together; a leftover of either would be
        // a best without its path or a path without its best.
        EXPECT_EQ(prefs.HasKey(std::string("BestCoinsDaily") + days[i]), kept) << days[i];
        EXPECT_EQ(std::filesystem::exists(GhostTrack::FileForDaily(_dir, days[i])), kept) << days[i];
    }
    // "BestHerd0" shares its first letters with the daily keys, so this also shows that dropping
    // old days does not sweep up level bests.
    EXPECT_EQ(prefs.GetInt("BestHerd0"), 12) << "a level's best is not a day's";
    EXPECT_TRUE(std::filesystem::exists(GhostTrack::FileFor(_dir, 0)));
}

}  // namespace
}  // namespace sleigh

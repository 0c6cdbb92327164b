#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/HeadlessPlay.h"
#include "app/RunReport.h"
#include "backends/headless/RecordingAudio.h"
#include "core/GameManager.h"
#include "platform/audio/AudioService.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Preferences.h"
#include "platform/physics/PhysicsSystem.h"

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
        if (game && game->currentGameState == GameManager::GameState::INGAME)
            heldOnCourse.push_back(out.pointerHeld);
    }
    std::vector<bool> heldOnCourse;

private:
    InputSource& _bot;
    Engine& _engine;
};

/// What a headless run of a bot played: the report's levels, the touch on the course frame by frame,
/// and the report's text.
struct Played {
    std::vector<LevelRecord> levels;
    std::vector<bool> heldOnCourse;
    std::string report;
    uint64_t meshBuilds = 0;  ///< collision meshes built, on the worker too, once its work was done
};

/// What a headless run of the bot played: the report's levels, and every sound the audio backend was
/// asked for from the moment the first run began.
struct HeardRun {
    std::vector<LevelRecord> levels;
    std::vector<RecordingAudio::PlayRecord> plays;
    std::map<VoiceId, float> pitches;  ///< pitch each voice was set to last
};

Played Play(CommandLine options, const std::string& dataDir, RecordingAudio* audio = nullptr,
            size_t* firstPlayOfTheRun = nullptr) {
    sleigh::testing::RemoveTree(dataDir);
    options.dataDir = dataDir;
    std::string error;
    auto play = HeadlessPlay::Open(options, error);
    EXPECT_TRUE(play) << error;
    if (!play) return {};
    Engine& engine = play->GetEngine();
    if (audio) engine.Audio().SetBackend(audio);
    RunDriver& driver = play->Driver();
    WatchedInput input(driver.Input(), engine);
    play->PollFrom(&input);
    play->Start();
    play->Play(60L * 60 * 5, [&] {
        if (audio && firstPlayOfTheRun && *firstPlayOfTheRun == SIZE_MAX && play->InGame())
            *firstPlayOfTheRun = audio->Plays().size();
    });
    driver.Finish();
    engine.Audio().SetBackend(nullptr);
    play->PollFrom(nullptr);
    engine.Content().WaitForPrefetch();
    return {driver.Levels(), input.heldOnCourse, WriteRunReport(driver.Levels(), options.seed, options.bot),
            engine.Physics().World().TriangleMeshes().Builds()};
}

std::vector<LevelRecord> PlayHeadless(int levels, uint64_t seed, const std::string& dataDir,
                                      RecordingAudio* audio = nullptr, size_t* firstPlayOfTheRun = nullptr) {
    const Played played =
        Play(CommandLine::HeadlessAutoplay(levels, seed, ""), dataDir, audio, firstPlayOfTheRun);
    EXPECT_EQ(Preferences(std::filesystem::path(dataDir) / "prefs.json").GetInt("Level"), levels);
    return played.levels;
}

HeardRun PlayAndListen(const std::string& dataDir) {
    RecordingAudio audio;
    size_t first = SIZE_MAX;
    HeardRun run;
    run.levels = PlayHeadless(1, 1, dataDir, &audio, &first);
    if (first != SIZE_MAX)
        run.plays.assign(audio.Plays().begin() + static_cast<long>(first), audio.Plays().end());
    for (const auto& change : audio.PitchChanges()) run.pitches[change.voice] = change.pitch;
    return run;
}

std::string DataDir(const char* name) { return sleigh::testing::TempPath(name).string(); }

CommandLine Bot(const char* name, int levels, uint64_t seed = 1) {
    CommandLine options = CommandLine::HeadlessAutoplay(levels, seed, "");
    options.bot = name;
    return options;
}

TEST(AutoplayTest, TheBotWinsTheFirstLevelHeadless) {
    const auto dir = sleigh::testing::TempPath("autoplay-first-level").string();
    const auto levels = PlayHeadless(1, 1, dir);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].result, "victory");
    EXPECT_EQ(levels[0].level, 0);
    EXPECT_EQ(levels[0].scene, 1);
    EXPECT_GT(levels[0].gatesPassed, 0);
    EXPECT_GT(levels[0].herd, 3);  // gates grew the herd beyond its start
    EXPECT_GE(levels[0].herdMax, levels[0].herd);
    EXPECT_EQ(levels[0].falls, 0);
    sleigh::testing::RemoveTree(dir);
}

TEST(AutoplayTest, TheBotFliesANiceRunAndABoostedTakeOffThroughItsBonusGate) {
    const auto dir = sleigh::testing::TempPath("autoplay-nice-run").string();
    const auto levels = PlayHeadless(1, 1, dir);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].result, "victory");
    EXPECT_GE(levels[0].landingsNice, 1);  // two good landings in a row at least
    EXPECT_GE(levels[0].boostedTakeOffs, 1);
    EXPECT_GE(levels[0].bonusGatesPassed, 1);
    sleigh::testing::RemoveTree(dir);
}

TEST(AutoplayTest, TheSameSeedGivesTheSameReport) {
    const auto dir = sleigh::testing::TempPath("autoplay-determinism").string();
    const std::string a = WriteRunReport(PlayHeadless(1, 7, dir), 7);
    const std::string b = WriteRunReport(PlayHeadless(1, 7, dir), 7);
    EXPECT_EQ(a, b);
    const std::string random = Play(Bot("random", 1, 7), dir).report;
    EXPECT_EQ(random, Play(Bot("random", 1, 7), dir).report);
    EXPECT_NE(random.find("\"bot\": \"random\""), std::string::npos);
    sleigh::testing::RemoveTree(dir);
}

// Where the work runs (the main thread alone, or beside a worker and helpers) changes nothing played.
TEST(AutoplayTest, TheThreadBudgetDoesNotChangeTheRun) {
    const auto dir = sleigh::testing::TempPath("autoplay-threads").string();
    std::vector<Played> runs;
    for (const unsigned threads : {1u, 4u}) {
        CommandLine options = Bot("random", 3, 2);
        options.threads = threads;
        runs.push_back(Play(options, dir));
    }
    ASSERT_EQ(runs[0].levels.size(), 3u);
    EXPECT_EQ(runs[0].report, runs[1].report);
    EXPECT_EQ(runs[0].heldOnCourse, runs[1].heldOnCourse);
    sleigh::testing::RemoveTree(dir);
}

// A run of one level loads the next behind its last page and never plays it: the worker prepares that
// one and nothing after it, so it builds the same meshes as a run that prepares nothing.
TEST(AutoplayTest, ARunPreparesNoLevelBeyondTheOnesItLoads) {
    const auto dir = sleigh::testing::TempPath("autoplay-prepared").string();
    CommandLine options = Bot("skilled", 1);
    options.threads = 1;
    const uint64_t alone = Play(options, dir).meshBuilds;
    options.threads = 2;
    EXPECT_EQ(Play(options, dir).meshBuilds, alone);
    EXPECT_GT(alone, 0u);
    sleigh::testing::RemoveTree(dir);
}

TEST(AutoplayTest, AWonLevelIsHeardFromTheFirstJumpToTheLastCoin) {
    const auto dir = sleigh::testing::TempPath("autoplay-heard").string();
    const HeardRun run = PlayAndListen(dir);
    ASSERT_EQ(run.levels.size(), 1u);
    ASSERT_EQ(run.levels[0].result, "victory");
    std::map<std::string, int> heard;
    for (const auto& play : run.plays) ++heard[play.audioId];
    EXPECT_EQ(run.levels[0].sounds, heard) << "the report counts what the backend was asked to play";
    for (const char* audioId : {"Click", "Jump", "Land", "Gate", "Deer", "Coin", "Win"})
        EXPECT_GT(heard[audioId], 0) << audioId;
    EXPECT_GE(heard["Coin"], 10);
    EXPECT_GE(heard["Deer"], 10);
    EXPECT_EQ(heard["Land"] + heard["Bad"], heard["Jump"] + 1)
        << "every take-off lands, and the ball starts in the air";

    // On the course, past the herd's own start (two deer, as the run begins), deer join only through
    // gates: each climb of deer starts right after the gate's own sound. After the win a new herd starts.
    const RecordingAudio::PlayRecord* previous = nullptr;
    int startingDeer = 0;
    for (const auto& play : run.plays) {
        if (play.audioId == "Win") break;
        if (play.audioId != "Gate" && play.audioId != "GateBad" && play.audioId != "Deer") continue;
        const auto pitch = run.pitches.find(play.voice);
        const bool firstOfAClimb =
            play.audioId == "Deer" && pitch != run.pitches.end() && pitch->second == 1.0f;
        if (!previous && play.audioId == "Deer") {
            ++startingDeer;
            continue;
        }
        if (firstOfAClimb) {
            EXPECT_EQ(previous->audioId, "Gate") << "a climb of deer with no growing gate before it";
        }
        previous = &play;
    }
    EXPECT_LE(startingDeer, 2);
    EXPECT_NE(previous, nullptr) << "no gate was heard";
    sleigh::testing::RemoveTree(dir);
}

TEST(AutoplayTest, TheCoinsOfAWonLevelAreHeardWithItEvenWhenTheNextLevelHasStarted) {
    // The bot starts the next level while the reward coins are still landing.
    const auto dir = sleigh::testing::TempPath("autoplay-coin-sounds").string();
    RecordingAudio audio;
    const auto levels = PlayHeadless(2, 1, dir, &audio);
    ASSERT_EQ(levels.size(), 2u);
    int heardCoins = 0;
    for (const auto& play : audio.Plays()) heardCoins += play.audioId == "Coin" ? 1 : 0;
    int reportedCoins = 0;
    for (const LevelRecord& level : levels) {
        ASSERT_EQ(level.result, "victory");
        const auto coin = level.sounds.find("Coin");
        ASSERT_NE(coin, level.sounds.end());
        EXPECT_GE(coin->second, 10) << "level " << level.level << " keeps the sounds of its own reward";
        reportedCoins += coin->second;
    }
    EXPECT_EQ(reportedCoins, heardCoins);
    sleigh::testing::RemoveTree(dir);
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
    } cases[] = {
        {"idle", false, true}, {"hold", true, false}, {"random", true, true}, {"skilled", true, true}};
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
    sleigh::testing::RemoveTree(dir);
}

// A choice row's two gates pay differently for the herd the ball has: the bot takes the better one,
// flying through the upper gate on some levels and diving to roll through the lower one on others.
TEST(AutoplayTest, TheSkilledBotTakesTheBetterGateOfAChoiceRowFlyingOrDiving) {
    const auto dir = DataDir("autoplay-choice");
    int choices = 0, upper = 0;
    for (const int level : {2, 6, 7, 9}) {
        SCOPED_TRACE(level);
        CommandLine options = Bot("skilled", 1);
        options.startLevel = level;
        const Played played = Play(options, dir);
        ASSERT_EQ(played.levels.size(), 1u);
        const LevelRecord& r = played.levels[0];
        EXPECT_EQ(r.result, "victory");
        EXPECT_GE(r.gateChoices, 1);
        EXPECT_EQ(r.gateChoicesBetter, r.gateChoices);
        choices += r.gateChoices;
        upper += r.gateChoicesUpper;
    }
    EXPECT_GT(upper, 0) << "flew for an upper gate";
    EXPECT_LT(upper, choices) << "dived for a lower gate";
    sleigh::testing::RemoveTree(dir);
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
    sleigh::testing::RemoveTree(dir);
}

}  // namespace
}  // namespace sleigh

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>

#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "app/RunReport.h"
#include "backends/headless/RecordingAudio.h"
#include "core/GameManager.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Clock.h"
#include "platform/core/Preferences.h"

namespace sleigh {
namespace {

/// What a headless run of the bot played: the report's levels, and every sound the audio backend was
/// asked for from the moment the first run began.
struct HeardRun {
    std::vector<LevelRecord> levels;
    std::vector<RecordingAudio::PlayRecord> plays;
    std::map<VoiceId, float> pitches;  ///< pitch each voice was set to last
};

std::vector<LevelRecord> PlayHeadless(int levels, uint64_t seed, const std::string& dataDir,
                                      RecordingAudio* audio = nullptr, size_t* firstPlayOfTheRun = nullptr) {
    std::filesystem::remove_all(dataDir);
    const CommandLine options = CommandLine::HeadlessAutoplay(levels, seed, dataDir);
    std::string error;
    auto session = GameSession::Create(options, error);
    EXPECT_TRUE(session) << error;
    if (!session) return {};
    Engine& engine = session->GetEngine();
    if (audio) engine.Audio().SetBackend(audio);
    RunDriver driver(*session, nullptr);
    engine.SetInputSource(&driver.Input());
    ManualClock clock(1.0 / 60.0);
    session->Start();
    while (!driver.Finished() && engine.time.frameCount < 60L * 60 * 5) {
        engine.RunFrame(clock);
        driver.AfterFrame();
        const GameManager* game = engine.FindFirstActive<GameManager>();
        const bool running = game && game->currentGameState == GameManager::GameState::INGAME;
        if (audio && firstPlayOfTheRun && running && *firstPlayOfTheRun == SIZE_MAX)
            *firstPlayOfTheRun = audio->Plays().size();
    }
    driver.Finish();
    engine.Audio().SetBackend(nullptr);
    EXPECT_EQ(engine.Prefs().GetInt("Level"), levels);
    return driver.Levels();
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

TEST(AutoplayTest, AWonLevelIsHeardFromTheFirstJumpToTheLastCoin) {
    const auto dir = (std::filesystem::temp_directory_path() / "autoplay-heard").string();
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
        if (firstOfAClimb)
            EXPECT_EQ(previous->audioId, "Gate") << "a climb of deer with no growing gate before it";
        previous = &play;
    }
    EXPECT_LE(startingDeer, 2);
    EXPECT_NE(previous, nullptr) << "no gate was heard";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sleigh

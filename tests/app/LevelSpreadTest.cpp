// Every shipped level played by each bot on seeds 1 to 20, headless, one level per test. The skilled bot wins
// them in 30 to 60 seconds with a herd the camera frames whole; from the second level on a bot that leaves
// the course alone or holds the touch all along loses; and the random bot's wins fall level by level, a slope
// and not a wall: from at least 80 % on the first level to at most 20 % on the last, never more than 15
// points above the level before nor more than 20 below it. Prints the table of level × bot.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessPlay.h"
#include "levelgen/SegmentLibrary.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

constexpr long kFrameBudget = 60L * 60 * 3;  ///< three minutes of game time for one level and its page
constexpr int kSeeds = 20;                   ///< seeds 1 to 20 of every bot on every level
constexpr double kShortest = 30.0;           ///< seconds a level lasts for the skilled bot
constexpr double kLongest = 60.0;
constexpr double kSkilledWins = 0.95;      ///< of the skilled bot's runs on a level, at least
constexpr int kFirstStakedLevel = 2;       ///< the first level teaches
constexpr double kFirstRandomWins = 0.80;  ///< of the random bot's runs on the first level, at least
constexpr double kLastRandomWins = 0.20;   ///< and on the last, at most
constexpr double kMostRandomRise = 0.15;   ///< above the level before, at most
constexpr double kMostRandomDrop = 0.20;   ///< below the level before, at most

// One scene in the build list is not counted as a level. A file that is absent or malformed makes
// the parser throw, which fails the test.
int LevelCount() {
    std::ifstream in(fs::path(SLEIGH_CONTENT_DIR) / "build.json");
    return static_cast<int>(nlohmann::json::parse(in)["scenes"].size()) - 1;
}

LevelRecord PlayLevel(const char* bot, int level, uint64_t seed, const fs::path& dataDir) {
    fs::remove_all(dataDir);
    CommandLine options = CommandLine::HeadlessAutoplay(1, seed, dataDir.string());
    options.bot = bot;
    options.startLevel = level;
    std::string error;
    auto play = HeadlessPlay::Open(options, error);
    if (!play) {
        ADD_FAILURE() << error;
        return {};
    }
    play->Start();
    play->Play(kFrameBudget);
    if (!play->Driver().Levels().empty()) return play->Driver().Levels().front();
    LevelRecord unfinished;  // the level neither won nor lost within the budget
    unfinished.level = level - 1;
    unfinished.result = "unfinished";
    return unfinished;
}

struct Cell {
    int won = 0;
    int played = 0;
    int bad = 0, smooth = 0, nice = 0;
    int herd = 0;
    int herdMax = 0;
    double fastest = 1e9, slowest = 0.0;

    void Add(const LevelRecord& r) {
        ++played;
        bad += r.landingsBad;
        smooth += r.landingsSmooth;
        nice += r.landingsNice;
        herd += r.herd;
        herdMax = std::max(herdMax, r.herdMax);
        if (r.result != "victory") return;
        ++won;
        fastest = std::min(fastest, r.seconds);
        slowest = std::max(slowest, r.seconds);
    }
    double WinRate() const { return played ? static_cast<double>(won) / played : 0.0; }
    std::string Text() const {
        char text[96];
        std::snprintf(text, sizeof text, "%3.0f%% won  B%-3d S%-3d N%-3d herd %-3d", 100.0 * WinRate(), bad,
                      smooth, nice, played ? herd / played : 0);
        std::string out = text;
        if (won > 0) {
            std::snprintf(text, sizeof text, " %2.0f-%2.0f s", fastest, slowest);
            out += text;
        }
        return out;
    }
};

Cell PlayAll(const char* bot, int level, const fs::path& dataDir) {
    Cell cell;
    for (int seed = 1; seed <= kSeeds; ++seed)
        cell.Add(PlayLevel(bot, level, static_cast<uint64_t>(seed), dataDir));
    return cell;
}

fs::path DataDir(const std::string& name) {
    return fs::temp_directory_path() / ("sleigh-spread-" + name + "-" + std::to_string(::getpid()));
}

/// One level played by every bot: the skilled bot wins it in time with a herd the camera frames; from the
/// second level on the bots that leave the course alone or hold all along lose every run; and the random
/// bot's wins are within a step of the level before (played again here, so each level is a test of its
/// own): at least 80 % on the first level, at most 20 % on the last.
class LevelSpreadTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelSpreadTest, TheSkilledBotWinsLeavingItAloneOrHoldingLosesAndTheRandomBotsWinsStepDown) {
    LogCapture quiet;
    const int level = GetParam();
    const int levels = LevelCount();
    ASSERT_LE(level, levels);
    const int largestHerd =
        SegmentLibrary::Load(fs::path(SLEIGH_CONTENT_DIR) / "levels/segments.json").largestHerd;
    const fs::path dataDir = DataDir("level" + std::to_string(level));
    const char* bots[] = {"skilled", "idle", "hold", "random"};
    std::vector<Cell> row;
    for (const char* bot : bots) row.push_back(PlayAll(bot, level, dataDir));
    const Cell before = level > 1 ? PlayAll("random", level - 1, dataDir) : Cell{};
    fs::remove_all(dataDir);

    std::ostringstream out;
    char text[96];
    std::snprintf(text, sizeof text, "level %2d", level);
    out << text;
    for (size_t b = 0; b < row.size(); ++b) {
        std::snprintf(text, sizeof text, "  %-7s %-44s", bots[b], row[b].Text().c_str());
        out << text;
    }
    std::printf("%s\n", out.str().c_str());

    const Cell& skilled = row[0];
    EXPECT_GE(skilled.WinRate(), kSkilledWins) << "the skilled bot loses too often";
    EXPECT_LE(skilled.herdMax, largestHerd) << "the skilled bot's herd outgrows what the camera frames";
    if (skilled.won > 0) {
        EXPECT_GE(skilled.fastest, kShortest);
        EXPECT_LE(skilled.slowest, kLongest);
    }
    const Cell& random = row[3];
    if (level == 1) EXPECT_GE(random.WinRate(), kFirstRandomWins) << "the first level does not teach";
    if (level == levels) EXPECT_LE(random.WinRate(), kLastRandomWins) << "the last level is no challenge";
    if (level < kFirstStakedLevel) return;
    EXPECT_EQ(row[1].won, 0) << "a run that never touches the course wins";
    EXPECT_EQ(row[2].won, 0) << "a run that holds all along wins";
    const double step = random.WinRate() - before.WinRate();
    EXPECT_LE(step, kMostRandomRise + 1e-9) << "easier than the level before by too much";
    EXPECT_GE(step, -kMostRandomDrop - 1e-9) << "a wall after the level before";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSpreadTest, ::testing::Range(1, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace sleigh

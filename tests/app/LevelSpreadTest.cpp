// Every shipped level played by each bot on a few seeds, headless: the skilled bot wins them in 30 to
// 60 seconds with a herd the camera frames whole, while from the third level on a bot that leaves the
// course alone or holds the touch all along loses. Prints the table of level × bot.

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
#include "app/SegmentLibrary.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

constexpr long kFrameBudget = 60L * 60 * 3;  ///< three minutes of game time for one level and its page
constexpr double kShortest = 30.0;           ///< seconds a level lasts for the skilled bot
constexpr double kLongest = 60.0;
constexpr int kFirstStakedLevel = 3;       ///< levels 1 and 2 teach
constexpr double kMostWonLeftAlone = 0.4;  ///< of the runs on a staked level, by the idle or holding bot

struct BotPlan {
    const char* bot;
    int seeds;
};
constexpr BotPlan kBots[] = {{"skilled", 3}, {"idle", 2}, {"hold", 2}, {"random", 2}};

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
    std::string Text() const {
        char text[96];
        std::snprintf(text, sizeof text, "%d/%d won  B%d S%d N%-2d herd %-3d", won, played, bad, smooth, nice,
                      played ? herd / played : 0);
        std::string out = text;
        if (won > 0) {
            std::snprintf(text, sizeof text, " %2.0f-%2.0f s", fastest, slowest);
            out += text;
        }
        return out;
    }
};

TEST(LevelSpreadTest, TheSkilledBotWinsEveryLevelAndLeavingTheCourseAloneLosesThemFromTheThird) {
    LogCapture quiet;
    const int levels = LevelCount();
    const int largestHerd =
        SegmentLibrary::Load(fs::path(SLEIGH_CONTENT_DIR) / "levels/segments.json").largestHerd;
    const fs::path dataDir = fs::temp_directory_path() / ("sleigh-spread-" + std::to_string(::getpid()));
    std::vector<std::vector<Cell>> table(static_cast<size_t>(levels), std::vector<Cell>(std::size(kBots)));
    for (int level = 1; level <= levels; ++level)
        for (size_t b = 0; b < std::size(kBots); ++b)
            for (int seed = 1; seed <= kBots[b].seeds; ++seed)
                table[static_cast<size_t>(level - 1)][b].Add(
                    PlayLevel(kBots[b].bot, level, static_cast<uint64_t>(seed), dataDir));
    fs::remove_all(dataDir);

    std::ostringstream out;
    out << "level";
    for (const BotPlan& plan : kBots) {
        char head[64];
        std::snprintf(head, sizeof head, "  %-38s",
                      (std::string(plan.bot) + " (won, landings, herd, time)").c_str());
        out << head;
    }
    out << "\n";
    for (int level = 1; level <= levels; ++level) {
        char row[16];
        std::snprintf(row, sizeof row, "%5d", level);
        out << row;
        for (const Cell& cell : table[static_cast<size_t>(level - 1)]) {
            char text[64];
            std::snprintf(text, sizeof text, "  %-38s", cell.Text().c_str());
            out << text;
        }
        out << "\n";
    }
    std::printf("%s", out.str().c_str());

    int skilledWon = 0, skilledPlayed = 0;
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::vector<Cell>& row = table[static_cast<size_t>(level - 1)];
        skilledWon += row[0].won;
        skilledPlayed += row[0].played;
        EXPECT_LE(row[0].herdMax, largestHerd) << "the skilled bot's herd outgrows what the camera frames";
        if (row[0].won > 0) {
            EXPECT_GE(row[0].fastest, kShortest);
            EXPECT_LE(row[0].slowest, kLongest);
        }
        if (level < kFirstStakedLevel) continue;
        for (size_t b : {size_t{1}, size_t{2}})
            EXPECT_LE(row[b].won, kMostWonLeftAlone * row[b].played) << kBots[b].bot << " wins too often";
    }
    EXPECT_GE(skilledWon, 0.95 * skilledPlayed) << "the skilled bot loses too often";
}

}  // namespace
}  // namespace sleigh

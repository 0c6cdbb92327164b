#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "KillHarness.h"
#include "TestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "progress/BestRuns.h"

namespace sleigh {
namespace {

struct SaveProgress {
    testing::ChildFlags flags;
    std::atomic<int> committed{0};  ///< the herd of the last best whose save returned
};

/// The child: a better best of the same level each time (its ghost and its result), until killed.
[[noreturn]] void StoreBestsUntilKilled(const std::filesystem::path& dir, SaveProgress& progress) {
    Log::SetSink([](LogLevel, std::string_view) {});
    GhostTrack::RemoveStaleTemporaries(dir);
    Preferences prefs(dir / "prefs.json");
    GhostTrack track;
    track.scene = 2;
    for (int i = 0; i < 600; ++i) track.poses.push_back({0.0f, 1.0f, static_cast<float>(i)});
    int herd = prefs.GetInt("BestHerd2", 0);
    progress.committed = herd;
    progress.flags.started = 1;
    for (;;) {
        ++herd;
        progress.flags.busy = 1;
        track.result = {herd, 1, 0};
        BestRuns::Store(prefs, dir, track, {herd, 1, herd});
        progress.flags.busy = 0;
        progress.committed = herd;
    }
}

// A best-run save killed at any instant leaves every file whole: the stored best never goes back, never
// runs ahead of its ghost (a best without its path), and no temporary outlives the next start.
TEST(BestRunsKillTest, BestRunSavesKilledAtAnyInstantLoseNothingAndLeaveEveryFileReadable) {
    constexpr int kKills = 200;
    const auto dir = std::filesystem::temp_directory_path() / ("best-kill-test-" + std::to_string(getpid()));
    sleigh::testing::RemoveTree(dir);
    std::filesystem::create_directories(dir);
    testing::Shared<SaveProgress> progress;
    int unreadable = 0, lost = 0, bestWithoutGhost = 0, coinsWrong = 0;
    const int insideASave = testing::KillRepeatedly(
        kKills, 25, 4000, progress->flags, [&] { StoreBestsUntilKilled(dir, *progress); },
        [&] {
            const int committed = progress->committed.load();
            std::ifstream in(dir / "prefs.json");
            const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
            std::string error;
            const auto ghost = GhostTrack::Load(GhostTrack::FileFor(dir, 2), error);
            if (committed == 0) return;  // killed before its first save
            if (prefs.is_discarded() || !ghost) {
                ++unreadable;
                return;
            }
            const int herd = prefs.value("BestHerd2", 0);
            lost += herd < committed;
            bestWithoutGhost += herd > ghost->result.herd;
            coinsWrong += prefs.value("BestCoins2", -1) != herd;
        });
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(bestWithoutGhost, 0);
    EXPECT_EQ(coinsWrong, 0) << "a best's figures are written together";
    // The game starting again: the preferences and the recorder clear what killed saves left.
    Preferences restarted(dir / "prefs.json");
    GhostTrack::RemoveStaleTemporaries(dir);
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(temporaries, 0);
    EXPECT_GE(insideASave, kKills / 2) << insideASave << " of " << kKills << " kills came during a save";
    sleigh::testing::RemoveTree(dir);
}

}  // namespace
}  // namespace sleigh

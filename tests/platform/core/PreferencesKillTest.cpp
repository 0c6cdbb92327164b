#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "KillHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"

namespace sleigh {
namespace {

/// What the saving child shows the parent, in memory both share.
struct SaveProgress {
    testing::ChildFlags flags;
    std::atomic<int> committed{0};    ///< the last value whose save returned
    std::atomic<int> lastWriteOk{1};  ///< the save path reported success
};

/// The child: the game's save path (a change, then the write a won level forces), one coin more per
/// save, as fast as it goes, until it is killed.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& file, SaveProgress& progress) {
    Log::SetSink([](LogLevel, std::string_view) {});
    Preferences prefs(file);
    int coins = prefs.GetInt("COINS", 0);
    progress.committed = coins;
    progress.flags.started = 1;
    for (;;) {
        ++coins;
        progress.flags.busy = 1;
        prefs.SetInt("COINS", coins);
        prefs.Flush();
        progress.flags.busy = 0;
        progress.lastWriteOk = prefs.LastWriteSucceeded() ? 1 : 0;
        progress.committed = coins;
    }
}

int TemporariesIn(const std::filesystem::path& dir) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        count += entry.path().filename().string().rfind("prefs.json.tmp-", 0) == 0;
    return count;
}

// A save killed at any instant leaves the old file or the new one, whole: never a broken file, never an
// older value than the last save that returned, and no temporary file once the game has started again.
TEST(PreferencesKillTest, SavesKilledAtAnyInstantNeverCorruptOrLoseProgress) {
    constexpr int kKills = 200;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("prefs-kill-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "prefs.json";

    testing::Shared<SaveProgress> progress;
    int corrupt = 0, lost = 0, failedWrites = 0;
    int highest = 0;
    const int insideASave = testing::KillRepeatedly(
        kKills, 14, 3000, progress->flags, [&] { SaveUntilKilled(file, *progress); },
        [&] {
            const int committed = progress->committed.load();
            failedWrites += progress->lastWriteOk.load() == 0;
            highest = std::max(highest, committed);
            if (!std::filesystem::exists(file)) {
                lost +=
                    highest > 0;  // killed before its first save is fine; after it, the file must be there
                return;
            }
            std::ifstream in(file);
            const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
            if (stored.is_discarded() || !stored.is_object() || !stored.contains("COINS")) {
                ++corrupt;
                return;
            }
            const int coins = stored["COINS"].get<int>();
            // The save that was under way may have landed; an older value would be progress lost.
            if (coins < highest) ++lost;
            highest = std::max(highest, coins);
        });
    Preferences restarted(file);
    EXPECT_EQ(corrupt, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(failedWrites, 0);
    EXPECT_EQ(restarted.GetInt("COINS"), highest);
    EXPECT_EQ(TemporariesIn(dir), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.bad"));
    // Most kills must land inside a write, or the test proves little.
    EXPECT_GE(insideASave, kKills / 2) << insideASave << " of " << kKills << " kills came during a save";
    RecordProperty("kills_inside_a_save", insideASave);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sleigh

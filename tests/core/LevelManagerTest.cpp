#include "core/LevelManager.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"
#include "platform/core/Preferences.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

TEST(LevelManager, NextLevelStoresBeforeCallingListeners) {
    FlowHarness game(false);
    LevelManager& levels = LevelManager::Instance();
    std::vector<int> seen;
    levels.onIncreaseLevel.Register(&seen, [&] { seen.push_back(game.engine.Prefs().GetInt("Level")); });
    levels.NextLevel();
    levels.NextLevel();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(levels.Level(), 2);
}

// Coins are saved at most a few times a second, but a won level is on disk when NextLevel returns,
// with the coins it brought.
TEST(LevelManager, NextLevelWritesTheProgressAtOnce) {
    FlowHarness game(false);
    game.engine.Prefs().SetInt("COINS", 40);
    const auto stored = [&](const char* key) {
        return Preferences(game.engine.Prefs().File()).GetInt(key, -1);
    };
    EXPECT_EQ(stored("COINS"), -1);  // only marked: no frame has ended
    LevelManager::Instance().NextLevel();
    EXPECT_EQ(stored("COINS"), 40);
    EXPECT_EQ(stored("Level"), 1);
}

// A run started at an earlier level (--start-level, a level select) stores the higher of the stored level
// and the one after the won level, and plays on from the one after the won level.
TEST(LevelManager, AWonLevelNeverLowersTheStoredLevel) {
    struct Case {
        int stored, startedAt, storedAfter, playedNext;
    };
    const Case cases[] = {{5, 0, 5, 1}, {5, 4, 5, 5}, {5, 5, 6, 6}, {2, 7, 8, 8}};
    for (const Case& c : cases) {
        FlowHarness game(false);
        Preferences& prefs = game.engine.Prefs();
        prefs.SetInt("Level", c.stored);
        prefs.Overlay("Level", c.startedAt);
        LevelManager::Instance().NextLevel();
        EXPECT_EQ(Preferences(prefs.File()).GetInt("Level"), c.storedAfter) << "stored " << c.stored;
        EXPECT_EQ(LevelManager::Instance().Level(), c.playedNext) << "stored " << c.stored;
    }
}

TEST(LevelManager, LevelTextIsOneMoreThanTheStoredNumber) {
    FlowHarness game(false);
    const std::pair<int, const char*> cases[] = {{0, "1"}, {1, "2"}, {12, "13"}, {998, "999"}};
    for (const auto& [stored, text] : cases) {
        game.engine.Prefs().SetInt("Level", stored);
        EXPECT_EQ(LevelManager::Instance().GetLevelText(), text);
    }
}

}  // namespace
}  // namespace sleigh

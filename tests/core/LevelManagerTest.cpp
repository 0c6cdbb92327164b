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

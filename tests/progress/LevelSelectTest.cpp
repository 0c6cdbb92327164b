/*
 * Drives the level select page inside a running game: stored progress decides which slots show and
 * with how many stars, and a tap on a slot picks the level to play. The fixture writes prefs.json
 * first and each test then builds a FlowHarness on the same directory, so the game starts from
 * what is already on disk. Results are read back from labels, the managers and the file.
 */
#include "progress/LevelSelect.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "platform/core/Preferences.h"
#include "platform/ui/TextLabel.h"
#include "ui/MenuScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

constexpr Vec2 kEmptySpot{-200.0f, 100.0f};

class LevelSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        sleigh::testing::RemoveTree(_dir);
        std::filesystem::create_directories(_dir);
        Preferences prefs(_dir / "prefs.json");
        prefs.SetInt("Level", 5);  // five levels won
        // Level 1 gets a best herd of 30 and level 2 one of 12, while levels 3 to 5 are won with
        // no stored best. The first test expects three stars, two stars and one star for these.
        prefs.SetInt("BestHerd1", 30);
        prefs.SetInt("BestHerd2", 12);
        prefs.Flush();
    }
    void TearDown() override { sleigh::testing::RemoveTree(_dir); }
    EngineConfig Config() const {
        EngineConfig config;
        config.dataDir = _dir;
        return config;
    }
    /// Taps the centre of the page's object `name`, as a player would.
    static void TapOn(FlowHarness& game, const std::string& name, int framesAfter = 3) {
        SceneObject& target = game.Find("LevelSelectCanvas/LevelSelect/" + name);
        const Canvas* canvas = FlowHarness::CanvasOf(target);
        game.TapAt(canvas->CanvasToScreen(target.GetComponent<UiRect>()->Rect().Center()), framesAfter);
    }
    // Slots are numbered from 1 within the page, not by level: on the second page slot 1 reads 13.
    static const std::string& SlotText(FlowHarness& game, int slot, const char* label) {
        return game.Get<TextLabel>("LevelSelectCanvas/LevelSelect/Slot" + std::to_string(slot) + "/" + label)
            .text;
    }

    std::filesystem::path _dir = testing::TempPath("level-select-test");
};

TEST_F(LevelSelectTest, ShowsTheWonLevelsWithTheirStarsAndTheNextOne) {
    FlowHarness game(true, Config());
    ASSERT_TRUE(game.TapButton("Open"));
    ASSERT_TRUE(LevelSelect::instance->Owner().ActiveSelf());
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::MENU)
        << "the tap starts nothing";
    struct Case {
        int slot;
        bool shown;
        const char* stars;
    };
    for (const Case c : {Case{1, true, "***"}, Case{2, true, "**"}, Case{3, true, "*"}, Case{5, true, "*"},
                         Case{6, true, ""}, Case{7, false, ""}, Case{12, false, ""}}) {
        SceneObject& slot = game.Find("LevelSelectCanvas/LevelSelect/Slot" + std::to_string(c.slot));
        EXPECT_EQ(slot.ActiveSelf(), c.shown) << "slot " << c.slot;
        if (!c.shown) continue;
        EXPECT_EQ(SlotText(game, c.slot, "Label"), std::to_string(c.slot));
        EXPECT_EQ(SlotText(game, c.slot, "Stars"), c.stars) << "slot " << c.slot;
    }
    // The argument counts from 0, so 6 means slot 7. An accepted choice sets hide, as the replay
    // test shows, so the next check looks at hide as well as ActiveSelf.
    LevelSelect::instance->Choose(6);  // level 7: not reached
    EXPECT_TRUE(LevelSelect::instance->Owner().ActiveSelf() && !LevelSelect::instance->hide);
    EXPECT_EQ(LevelManager::Instance().Level(), 5);
}

// A replay of level 2 after level 5 is stored leaves the counter at 5, and the run goes on at level 3.
TEST_F(LevelSelectTest, AReplayOfAnEarlierLevelLeavesTheStoredLevelAlone) {
    FlowHarness game(true, Config());
    ASSERT_TRUE(game.TapButton("Open"));
    TapOn(game, "Slot2", 20);
    EXPECT_TRUE(LevelSelect::instance->hide) << "the page goes";
    EXPECT_EQ(game.Get<TextLabel>("Main/Canvas/Menu/LevelLabel").text, "LEVEL 2");
    game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
    ASSERT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    const auto starts = game.Calls("analytics.jsonl", "progression");
    ASSERT_FALSE(starts.empty());
    // The logged progression counts from 0, so 1 stands for level 2.
    EXPECT_EQ(starts.back()["progression"], "1") << "level 2 is played";
    PlaytimeController::instance->Victory();
    game.Frames(5);
    EXPECT_EQ(Preferences(_dir / "prefs.json").GetInt("Level"), 5) << "the stored level stays";
    EXPECT_EQ(LevelManager::Instance().Level(), 2) << "the run goes on after the replayed level";
}

TEST_F(LevelSelectTest, PagesHoldTwelveLevelsEach) {
    {
        // Only Level changes here. The best herds from SetUp stay in the file, and the stars
        // checked on slot 1 at the end rely on that.
        Preferences prefs(_dir / "prefs.json");
        prefs.SetInt("Level", 14);
        prefs.Flush();
    }
    FlowHarness game(true, Config());
    game.Get<LevelSelect>("LevelSelectCanvas/LevelSelect").Open();
    // Pages count from 0: with 14 levels won the next has index 14, and 14 / 12 = 1. That page
    // begins at level 13 and stops at 15, so slot 4 is hidden.
    EXPECT_EQ(LevelSelect::instance->Page(), 1) << "the page of the next level to win (15)";
    EXPECT_EQ(game.Get<TextLabel>("LevelSelectCanvas/LevelSelect/PageLabel").text, "LEVELS 13-15");
    EXPECT_EQ(SlotText(game, 1, "Label"), "13");
    EXPECT_FALSE(game.Find("LevelSelectCanvas/LevelSelect/Slot4").ActiveSelf());
    LevelSelect::instance->NextPage();
    EXPECT_EQ(LevelSelect::instance->Page(), 1) << "no page beyond the next level";
    LevelSelect::instance->PreviousPage();
    EXPECT_EQ(LevelSelect::instance->Page(), 0);
    EXPECT_EQ(SlotText(game, 12, "Label"), "12");
    EXPECT_EQ(SlotText(game, 1, "Stars"), "***") << "scene 1's best";
}

}  // namespace
}  // namespace sleigh

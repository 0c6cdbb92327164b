/*
 * Plays the game through a FlowHarness with a test source of days, and checks how the daily course
 * and the numbered level take each other's place behind the menu. Start stores a level, adds the
 * source and loads the main scene; the tests then tap buttons or call the controllers, and step
 * frames so that scene changes take effect before labels, scenes and event files are read. The
 * games of one test share one data folder, which is removed before and after it.
 */
#include "core/DailyCourse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TestSupport.h"
#include "core/DailyCourseSource.h"
#include "core/FlowHarness.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "core/SceneController.h"
#include "feedback/CoinManager.h"
#include "platform/core/Preferences.h"
#include "platform/ui/TextLabel.h"
#include "progress/BestRuns.h"
#include "progress/LevelSelect.h"
#include "ui/AlertPopup.h"
#include "ui/GamePause.h"
#include "ui/UiPopup.h"
#include "ui/VictoryScreen.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

// In canvas units from the centre; ScreenOf halves them, so this is pixel (170, 530) of the
// 540x960 screen. Keep it clear of the menu's buttons, or the tap in Play presses one instead of
// starting a run.
constexpr Vec2 kEmptySpot{-200.0f, 100.0f};

/// Days as a test wants them: a fixed today, and a shipped level's scene as the day's course.
class TestDays : public DailyCourseSource {
public:
    // SceneFile serves this date alone, so changing it mid-test turns a course chosen earlier into
    // one that can no longer be had.
    std::string today = "2027-01-04";
    bool startOnIt = false;
    bool broken = false;  ///< no course can be made
    int asked = 0;
    std::string Today() override { return today; }
    bool StartsOnDailyCourse() const override { return startOnIt; }
    // Fails by filling `error` and returning an empty path. The file it serves is also a numbered
    // level's scene, which lets a test check that a daily win is not booked on that level.
    std::string SceneFile(const std::string& date, std::string& error) override {
        ++asked;
        if (broken || date != today) {
            error = "no course today";
            return {};
        }
        return "scenes/level2.json";
    }
};

class DailyCourseTest : public ::testing::Test {
protected:
    // Cleared beforehand too, so that a folder left by a run that broke off cannot bring in its
    // stored level.
    void SetUp() override { sleigh::testing::RemoveTree(_dir); }
    void TearDown() override { sleigh::testing::RemoveTree(_dir); }
    /// The game on a data folder whose stored level is `won`, with the test's days.
    std::unique_ptr<FlowHarness> Start(int won, bool startOnIt = false) {
        std::filesystem::create_directories(_dir);
        {
            // Written to disk in a scope of its own, so this object is gone before the game opens
            // the same file.
            Preferences prefs(_dir / "prefs.json");
            prefs.SetInt("Level", won);
            prefs.Flush();
        }
        EngineConfig config;
        config.dataDir = _dir;
        // `false` holds back the main scene, since the source of days has to be in the engine
        // before the scene's objects start.
        auto game = std::make_unique<FlowHarness>(false, config);
        auto days = std::make_unique<TestDays>();
        days->startOnIt = startOnIt;
        _days = days.get();
        game->engine.AddSystem(std::move(days));
        game->engine.LoadScene(0, LoadMode::Single);
        game->Frames(3);
        return game;
    }
    static const std::string& MenuTitle(FlowHarness& game) {
        return game.Get<TextLabel>("Main/Canvas/Menu/LevelLabel").text;
    }
    // Levels count from 0 here and from 1 in the titles: level 3 is the one the menu calls LEVEL
    // 4.
    static bool LevelSceneLoaded(FlowHarness& game, int level) {
        return game.engine.FindScene(SceneController::instance->GetSceneIndexFromLevel(level)) != nullptr;
    }
    // A daily course has no place in the build list, so its scene is found under the index kept
    // for scenes outside it.
    static bool DailySceneLoaded(FlowHarness& game) {
        return game.engine.FindScene(Engine::kOutsideBuild) != nullptr;
    }
    /// The last progression event's field, or "" when there is none.
    static std::string LastProgression(FlowHarness& game, const char* field) {
        const auto events = game.Calls("analytics.jsonl", "progression");
        return events.empty() ? std::string() : events.back()[field].get<std::string>();
    }
    static void Play(FlowHarness& game) {
        game.TapAt(FlowHarness::ScreenOf(kEmptySpot));
        // A failed ASSERT leaves only this function; the test that called Play runs on.
        ASSERT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    }

    std::filesystem::path _dir = sleigh::testing::TempPath("daily-course-test");
    // Owned by the engine of the game started last: valid only while that game lives, and replaced
    // by the next Start.
    TestDays* _days = nullptr;
};

TEST_F(DailyCourseTest, TheButtonShowsOnceThreeLevelsAreWonAndSwitchesTheCourseBehindTheMenu) {
    for (const int won : {0, 2}) {
        auto game = Start(won);
        EXPECT_FALSE(game->Find("Main/Canvas/Menu/DailyButton").ActiveSelf()) << won << " levels won";
        // Called directly because the hidden button cannot be tapped; the lock has to hold in
        // Toggle itself and not just in the button's visibility.
        DailyCourse::instance->Toggle();
        EXPECT_FALSE(DailyCourse::Chosen()) << "not open yet after " << won;
    }
    auto game = Start(3);
    ASSERT_TRUE(game->Find("Main/Canvas/Menu/DailyButton").ActiveSelf());
    EXPECT_EQ(game->Get<TextLabel>("Main/Canvas/Menu/DailyButton/Label").text, "DAILY");
    // TapButton looks for the operation a click calls, not for a label, so the same call works
    // while the label changes between DAILY and LEVEL 4. It also runs three frames, in which the
    // scenes are swapped.
    ASSERT_TRUE(game->TapButton("Toggle"));
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::MENU)
        << "the tap starts nothing";
    EXPECT_EQ(MenuTitle(*game), "DAILY 2027-01-04");
    EXPECT_EQ(game->Get<TextLabel>("Main/Canvas/Menu/DailyButton/Label").text, "LEVEL 4");
    EXPECT_TRUE(DailySceneLoaded(*game) && DailyCourse::InPlay());
    EXPECT_FALSE(LevelSceneLoaded(*game, 3)) << "the daily course takes the level's place";
    ASSERT_TRUE(game->TapButton("Toggle"));
    EXPECT_EQ(MenuTitle(*game), "LEVEL 4");
    EXPECT_TRUE(LevelSceneLoaded(*game, 3));
    EXPECT_FALSE(DailySceneLoaded(*game) || DailyCourse::InPlay());
    // A level chosen from the level select takes the daily course's place too.
    ASSERT_TRUE(game->TapButton("Toggle"));
    game->Get<LevelSelect>("LevelSelectCanvas/LevelSelect").Open();
    // Counted from 0, so the title to expect is LEVEL 2.
    LevelSelect::instance->Choose(1);
    game->Frames(3);
    EXPECT_EQ(MenuTitle(*game), "LEVEL 2");
    EXPECT_FALSE(DailyCourse::Chosen() || DailySceneLoaded(*game));
    EXPECT_TRUE(LevelSceneLoaded(*game, 1));
}

TEST_F(DailyCourseTest, AWonDailyCoursePaysAndKeepsItsOwnBestButMovesNoLevel) {
    auto game = Start(3, true);  // as --daily does
    EXPECT_EQ(MenuTitle(*game), "DAILY 2027-01-04");
    Play(*game);
    EXPECT_EQ(LastProgression(*game, "progression"), "daily-2027-01-04");
    EXPECT_EQ(game->Get<TextLabel>("Main/Canvas/InGame/LevelText").text, "DAILY");
    // Read after the run has begun, so that the difference below is the victory's 50 coins alone.
    const int coinsBefore = CoinManager::Instance().Balance();
    PlaytimeController::instance->Victory();
    game->Frames(3);
    VictoryScreen::instance->EarnCoinsFromVictory(50);
    game->Frames(240);
    EXPECT_EQ(CoinManager::Instance().Balance(), coinsBefore + 50) << "a won daily course pays as a level";
    PlaytimeController::instance->LoadMenuWindow();
    game->Frames(3);
    // A new Preferences reads the file itself, so this checks what is on disk and not the running
    // game's copy.
    EXPECT_EQ(Preferences(_dir / "prefs.json").GetInt("Level"), 3) << "the stored level stays";
    EXPECT_EQ(MenuTitle(*game), "LEVEL 4") << "the level is back behind the menu";
    EXPECT_TRUE(LevelSceneLoaded(*game, 3));
    EXPECT_TRUE(game->Calls("social.jsonl", "logAppEvent").empty()) << "no level was achieved";
    // A day's best is looked up by its date, a level's by its scene index, so the two can be
    // checked apart.
    const LevelBest daily = BestRuns::StoredBest(0, "2027-01-04");
    EXPECT_TRUE(daily.Exists());
    EXPECT_FALSE(BestRuns::StoredBest(SceneController::instance->GetSceneIndexFromLevel(3)).Exists())
        << "the level's own best is untouched";
    EXPECT_FALSE(BestRuns::StoredBest(2).Exists()) << "nor that of the scene the test's course came from";
}

TEST_F(DailyCourseTest, ALostOrRestartedDailyCourseStaysForAnotherTry) {
    auto game = Start(5, true);
    Play(*game);
    PlaytimeController::instance->Fail();
    game->Frames(3);
    PlaytimeController::instance->LoadMenuWindow();
    game->Frames(3);
    EXPECT_EQ(MenuTitle(*game), "DAILY 2027-01-04");
    EXPECT_TRUE(DailySceneLoaded(*game));
    EXPECT_EQ(LastProgression(*game, "status"), "Fail");
    Play(*game);
    GamePause::instance->Pause();
    GamePause::instance->Restart();
    game->Frames(10);
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    EXPECT_TRUE(DailySceneLoaded(*game)) << "a restart plays the daily course again";
    // The stored level 5 would be loaded here if the restart fell back to the numbered level.
    EXPECT_FALSE(LevelSceneLoaded(*game, 5));
    EXPECT_EQ(LastProgression(*game, "progression"), "daily-2027-01-04");
    EXPECT_EQ(LevelManager::Instance().Level(), 5);
}

TEST_F(DailyCourseTest, ACourseThatCannotBeMadeLeavesTheLevelAndSaysSo) {
    auto game = Start(3);
    _days->broken = true;
    // The source refuses the course during this call, so the choice must not stick and the level
    // behind the menu must remain.
    DailyCourse::instance->Toggle();
    game->Frames(3);
    EXPECT_FALSE(DailyCourse::Chosen());
    EXPECT_EQ(MenuTitle(*game), "LEVEL 4");
    EXPECT_TRUE(LevelSceneLoaded(*game, 3));
    ASSERT_TRUE(AlertPopup::instance);
    EXPECT_TRUE(AlertPopup::instance->Owner().ActiveSelf()) << "the player is told";
    // Made once, lost before the menu loads it (a new day, a folder gone): the level plays instead.
    _days->broken = false;
    DailyCourse::instance->Toggle();
    ASSERT_TRUE(DailyCourse::Chosen());
    // The course was chosen for 2027-01-04, and SceneFile refuses that date once today is
    // 2027-01-05. No frame runs between the toggle and this change, so the day turns before the
    // menu is loaded again.
    _days->today = "2027-01-05";
    PlaytimeController::instance->LoadMenuWindow();
    game->Frames(3);
    EXPECT_FALSE(DailyCourse::Chosen());
    EXPECT_TRUE(LevelSceneLoaded(*game, 3));
}

}  // namespace
}  // namespace sleigh

#include "progress/Goals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "KillHarness.h"
#include "TestSupport.h"
#include "core/FlowHarness.h"
#include "core/PlaytimeController.h"
#include "course/MultiplierObject.h"
#include "feedback/CoinManager.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/physics/Collider.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "ui/UiWindow.h"

namespace sleigh {
namespace {

using testing::FlowHarness;
using Kind = Goal::Kind;

constexpr const char* kGoalsPage = "GoalsCanvas/Goals";
constexpr const char* kGoalRows = "GoalsCanvas/Goals/Goal";
constexpr const char* kMetPage = "GoalsMetCanvas/Met";
constexpr const char* kMetRows = "GoalsMetCanvas/Met/Met";

Goal Make(const char* name, Kind kind, int target, int reward, const char* gate = "") {
    Goal goal;
    goal.name = name;
    goal.text = name;
    goal.kind = kind;
    goal.gate = gate;
    goal.target = target;
    goal.reward = reward;
    return goal;
}

/// Five goals: three active at first, two waiting.
std::vector<Goal> FiveGoals() {
    return {Make("xgates", Kind::GATES, 2, 10, "x"), Make("streak", Kind::NICE_IN_A_ROW, 3, 20),
            Make("coins", Kind::COINS, 100, 30), Make("anygate", Kind::GATES, 1, 50),
            Make("wins", Kind::LEVELS_WON, 1, 40)};
}

struct Event {
    Kind kind;
    int value;
    const char* label = "";
};

struct BookCase {
    const char* name;
    std::map<std::string, int> stored;  ///< the store before the events
    std::vector<Event> events;
    GoalBook::Slots active;  ///< after the events
    std::map<std::string, int> progress;
    int coins;  ///< paid, on a balance of 0
};

void PrintTo(const BookCase& c, std::ostream* out) { *out << c.name; }

class GoalBookTest : public ::testing::TestWithParam<BookCase> {
protected:
    void SetUp() override {
        sleigh::testing::RemoveTree(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { sleigh::testing::RemoveTree(_dir); }
    std::filesystem::path _dir = testing::TempPath("goal-book-test");
};

const BookCase kBookCases[] = {
    {"OnlyTheNamedGatesCount",
     {},
     {{Kind::GATES, 1, "+3"}, {Kind::GATES, 1, "x2"}, {Kind::GATES, 1, "/2"}},
     {0, 1, 2},
     {{"xgates", 1}},
     0},
    {"AOneRunGoalKeepsItsBestRun",
     {},
     {{Kind::NICE_IN_A_ROW, 2}, {Kind::NICE_IN_A_ROW, 1}},
     {0, 1, 2},
     {{"streak", 2}},
     0},
    {"ACumulativeGoalAddsUp",
     {},
     {{Kind::COINS, 40}, {Kind::COINS, 50}, {Kind::COINS, -20}},
     {0, 1, 2},
     {{"coins", 90}},
     0},
    {"AGoalMetIsPaidOnceAndTheNextTakesItsSlot",
     {},
     {{Kind::GATES, 1, "x2"}, {Kind::GATES, 1, "x3"}, {Kind::GATES, 1, "+1"}, {Kind::GATES, 1, "x2"}},
     {4, 1, 2},
     {{"xgates", 2}, {"anygate", 1}},
     60},
    {"TheReplacementDoesNotCountTheEventThatMetTheGoal",
     {},
     {{Kind::GATES, 1, "x2"}, {Kind::GATES, 1, "x2"}},
     {3, 1, 2},
     {{"anygate", 0}},
     10},
    {"GoalsWaitingCountNothing", {}, {{Kind::LEVELS_WON, 3}}, {0, 1, 2}, {{"wins", 0}}, 0},
    {"AStoredSlotOfAGoalNoLongerListedGoesToTheNextOpenGoal",
     {{"GoalSlotgone", 1}, {"GoalSlotwins", 2}, {"GoalMetxgates", 1}},
     {},
     {1, 4, 2},
     {},
     0},
    {"EveryGoalMetLeavesTheSlotsEmpty",
     {{"GoalMetxgates", 1}, {"GoalMetstreak", 1}, {"GoalMetcoins", 1}, {"GoalMetwins", 1}},
     {{Kind::GATES, 1, "+1"}},
     {-1, -1, -1},
     {},
     50},
};

TEST_P(GoalBookTest, CountsPaysAndReplaces) {
    const BookCase& c = GetParam();
    Preferences prefs(_dir / "prefs.json");
    for (const auto& [key, value] : c.stored) prefs.SetInt(key, value);
    GoalBook book(FiveGoals());
    std::vector<int> met;
    for (const Event& e : c.events) book.Record(prefs, e.kind, e.value, e.label, met);
    EXPECT_EQ(book.Active(prefs), c.active);
    for (const auto& [name, value] : c.progress)
        EXPECT_EQ(prefs.GetInt("GoalProgress" + name), value) << name;
    EXPECT_EQ(prefs.GetInt("COINS"), c.coins);
    int paid = 0;
    for (const int goal : met) paid += book.Goals()[static_cast<size_t>(goal)].reward;
    EXPECT_EQ(paid, c.coins) << "each goal met paid once";
    // The payout and the goal's completion are on the disk together, with the slots that changed.
    Preferences reread(_dir / "prefs.json");
    EXPECT_EQ(reread.GetInt("COINS"), c.coins);
    if (!met.empty()) EXPECT_EQ(book.Active(reread), c.active);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoalBookTest, ::testing::ValuesIn(kBookCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A store written by the game before it had goals loads as it is and starts with the first three goals;
// nothing is written until a goal counts.
TEST_F(GoalBookTest, AStoreFromBeforeGoalsLoadsUnchangedAndStartsWithTheFirstThree) {
    const auto file = _dir / "prefs.json";
    const std::string before = "{\n  \"COINS\": 120,\n  \"Level\": 4\n}\n";
    std::ofstream(file) << before;
    {
        Preferences prefs(file);
        GoalBook book(FiveGoals());
        EXPECT_EQ(book.Active(prefs), (GoalBook::Slots{0, 1, 2}));
        EXPECT_EQ(prefs.GetInt("COINS"), 120);
        EXPECT_EQ(prefs.GetInt("Level"), 4);
        EXPECT_FALSE(prefs.Dirty());
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

/// The real game on one data folder: the menu's goals, then levels played with real gates and wins.
class GoalsFlowTest : public ::testing::Test {
protected:
    void SetUp() override { sleigh::testing::RemoveTree(_dir); }
    void TearDown() override { sleigh::testing::RemoveTree(_dir); }
    EngineConfig Config() const {
        EngineConfig config;
        config.dataDir = _dir;
        return config;
    }
    static std::vector<std::string> Rows(FlowHarness& game, const std::string& page, const char* label) {
        std::vector<std::string> texts;
        for (int i = 1; i <= 3; ++i) {
            SceneObject& row = game.Find(page + std::to_string(i));
            if (row.ActiveInHierarchy()) texts.push_back(game.Get<TextLabel>(row.Path() + "/" + label).text);
        }
        return texts;
    }
    static bool Shown(FlowHarness& game, const std::string& page) {
        const UiWindow& window = game.Get<UiWindow>(page);
        return window.Owner().ActiveSelf() && !window.hide;
    }
    /// The ball passes every gate of the level in play, in course order; `afterEach` looks after each.
    static void PassEveryGate(FlowHarness& game, const std::function<void(const std::string&)>& afterEach) {
        std::vector<MultiplierObject*> gates;
        game.engine.FindAll(gates, false);
        std::sort(gates.begin(), gates.end(),
                  [](auto* a, auto* b) { return a->Node().Position().z < b->Node().Position().z; });
        Collider& ball = *PlayerController::instance->currentPlayer->GetComponent<Collider>();
        for (MultiplierObject* gate : gates) {
            const std::string label = gate->multiplierValue;
            game.engine.Guard(*gate, "TriggerEntered", [&] { gate->TriggerEntered(ball); });
            game.Frames(1);
            afterEach(label);
        }
    }
    static void StartRun(FlowHarness& game) {
        // The goals page is no control: a tap on it starts the run.
        game.TapAt(FlowHarness::ScreenOf({0.0f, -170.0f}), 2);
        ASSERT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    }
    static void Win(FlowHarness& game) {
        PlaytimeController::instance->Victory();
        game.Frames(3);
    }
    /// Back to the menu without the page's coins.
    static void NoThanks(FlowHarness& game) {
        SceneObject& button = game.Find("Main/Canvas/Victory/NoThanksButton");
        const Canvas* canvas = FlowHarness::CanvasOf(button);
        game.TapAt(canvas->CanvasToScreen(button.GetComponent<UiRect>()->Rect().Center()), 30);
        ASSERT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::MENU);
    }

    std::filesystem::path _dir = testing::TempPath("goals-flow-test");
};

// Ten gates over two levels meet the first goal: it is paid once, at the tenth gate, and the next goal
// of the list takes its row; the win of the second level meets "WIN 2 LEVELS", and the victory page
// marks both. A restart finds the same goals with their progress.
TEST_F(GoalsFlowTest, AGoalMetIsPaidOnceAndReplacedAndTheGoalsSurviveARestart) {
    const std::vector<std::string> firstThree{"PASS 10 GATES", "3 NICE IN A ROW", "WIN 2 LEVELS"};
    {
        FlowHarness game(true, Config());
        game.Frames(2);
        ASSERT_TRUE(Shown(game, kGoalsPage)) << "the goals show with the menu";
        EXPECT_EQ(Rows(game, kGoalRows, "Label"), firstThree);
        EXPECT_EQ(Rows(game, kGoalRows, "Progress"), (std::vector<std::string>{"0/10", "0/3", "0/2"}));
        StartRun(game);
        game.Frames(2);
        EXPECT_FALSE(Shown(game, kGoalsPage)) << "not in play";
        int gates = 0;
        PassEveryGate(game, [&](const std::string&) { ++gates; });
        const int balance = CoinManager::Instance().Balance();
        Win(game);
        EXPECT_FALSE(Shown(game, kMetPage)) << "the level met no goal";
        NoThanks(game);
        ASSERT_TRUE(Shown(game, kGoalsPage));
        EXPECT_EQ(Rows(game, kGoalRows, "Progress"),
                  (std::vector<std::string>{std::to_string(gates) + "/10", "0/3", "1/2"}));
        EXPECT_EQ(CoinManager::Instance().Balance(), balance);

        StartRun(game);
        PassEveryGate(game, [&](const std::string& label) {
            ++gates;
            // Paid at the tenth gate, and only then; the goal after it counts the gates after it.
            EXPECT_EQ(CoinManager::Instance().Balance(), balance + (gates >= 10 ? 20 : 0)) << gates << label;
        });
        ASSERT_GE(gates, 10) << "the first two levels hold ten gates";
        Win(game);
        EXPECT_EQ(CoinManager::Instance().Balance(), balance + 20 + 30);
        ASSERT_TRUE(Shown(game, kMetPage)) << "the victory page marks the goals met";
        EXPECT_EQ(Rows(game, kMetRows, "Label"), (std::vector<std::string>{"PASS 10 GATES", "WIN 2 LEVELS"}));
        EXPECT_EQ(Rows(game, kMetRows, "Reward"), (std::vector<std::string>{"+20", "+30"}));
        NoThanks(game);
        EXPECT_FALSE(Shown(game, kMetPage));
        EXPECT_EQ(Rows(game, kGoalRows, "Label"),
                  (std::vector<std::string>{"PASS 3 X2 GATES", "3 NICE IN A ROW", "FINISH WITH 20 DEER"}));
        EXPECT_EQ(Goals::instance->MetLog(), (std::vector<std::string>{"gates10", "win2"}));
    }
    FlowHarness again(true, Config());
    again.Frames(2);
    EXPECT_EQ(Rows(again, kGoalRows, "Label"),
              (std::vector<std::string>{"PASS 3 X2 GATES", "3 NICE IN A ROW", "FINISH WITH 20 DEER"}));
    EXPECT_EQ(Rows(again, kGoalRows, "Progress"), (std::vector<std::string>{"0/3", "0/3", "0/20"}));
    const Preferences& prefs = again.engine.Prefs();
    EXPECT_EQ(prefs.GetInt("GoalMetgates10"), 1);
    EXPECT_EQ(prefs.GetInt("GoalMetwin2"), 1);
    EXPECT_EQ(prefs.GetInt("Level"), 2);
    // The game before the restart is gone with its engine: nothing of it hears this game's gates.
    LogCapture log;
    StartRun(again);
    int gates = 0;
    PassEveryGate(again, [&](const std::string&) { ++gates; });
    EXPECT_GT(gates, 0);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

/// What the paying child shows the parent.
struct PayProgress {
    testing::ChildFlags flags;
    std::atomic<int> met{0};  ///< goals whose payout returned
};

constexpr int kStartCoins = 1000;
constexpr int kGoals = 3000;

std::vector<Goal> ManyGoals() {
    std::vector<Goal> goals;
    for (int i = 0; i < kGoals; ++i) {
        const std::string name = "g" + std::to_string(i);
        goals.push_back(Make(name.c_str(), Kind::GATES, 1 + i % 2, 1 + i % 7));
    }
    return goals;
}

/// The child: passes gate after gate, each meeting or advancing the three active goals, until killed.
[[noreturn]] void PayUntilKilled(const std::filesystem::path& file, PayProgress& progress) {
    Log::SetSink([](LogLevel, std::string_view) {});
    Preferences prefs(file);
    GoalBook book(ManyGoals());
    int met = 0;
    for (int i = 0; i < book.Size(); ++i) met += book.Met(prefs, i);
    progress.met = met;
    progress.flags.started = 1;
    std::vector<int> paid;
    while (book.Active(prefs)[0] >= 0) {
        progress.flags.busy = 1;
        paid.clear();
        book.Record(prefs, Kind::GATES, 1, "+1", paid);
        progress.flags.busy = 0;
        progress.met += static_cast<int>(paid.size());
    }
    std::_Exit(0);
}

// Goal payouts killed at any instant: the coins always add up to the rewards of the goals met (none paid
// twice), a payout that returned is kept, three different open goals stay active, and the file reads.
TEST(GoalsKillTest, PayoutsKilledAtAnyInstantNeverLoseOrDoubleAnything) {
    constexpr int kKills = 200;
    const auto dir = testing::TempPath("goals-kill-test");
    sleigh::testing::RemoveTree(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    {
        Preferences prefs(file);
        prefs.SetInt("COINS", kStartCoins);
        prefs.Flush();
    }
    const GoalBook book(ManyGoals());
    testing::Shared<PayProgress> progress;
    int unreadable = 0, unbalanced = 0, lost = 0, badSlots = 0;
    const int insidePayouts = testing::KillRepeatedly(
        kKills, 7, 3000, progress->flags, [&] { PayUntilKilled(file, *progress); },
        [&] {
            std::ifstream in(file);
            const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
            if (stored.is_discarded() || !stored.is_object()) {
                ++unreadable;
                return;
            }
            Preferences prefs(file);
            int rewards = 0, met = 0;
            for (int i = 0; i < book.Size(); ++i)
                if (book.Met(prefs, i)) {
                    ++met;
                    rewards += book.Goals()[static_cast<size_t>(i)].reward;
                }
            unbalanced += prefs.GetInt("COINS") != kStartCoins + rewards;
            lost += met < progress->met.load();
            const GoalBook::Slots active = book.Active(prefs);
            badSlots += active[0] == active[1] || active[1] == active[2] || active[0] == active[2];
        });
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(unbalanced, 0) << "the coins are the rewards of the goals met, each once";
    EXPECT_EQ(lost, 0) << "a payout that returned is kept";
    EXPECT_EQ(badSlots, 0);
    EXPECT_LT(progress->met.load(), kGoals) << "the goals lasted the kills";
    EXPECT_GE(insidePayouts, kKills / 2)
        << insidePayouts << " of " << kKills << " kills came during a payout";
    RecordProperty("kills_inside_a_payout", insidePayouts);
    RecordProperty("goals_met", progress->met.load());
    sleigh::testing::RemoveTree(dir);
}

}  // namespace
}  // namespace sleigh

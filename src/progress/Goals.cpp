/*
 * Turns what happens in play into goal progress, coins and pages. Gates arrive through a callback
 * on the current PlayerSanta, while phase changes, landings and the coin balance are found by
 * comparing each frame with the values last seen. All of them end in Record, which passes the
 * event to GoalBook, notes the goals met and marks the pages stale. ShowPages runs last in
 * Observe, so the pages show what that frame changed. Created must run first, because it builds
 * the book from the content's list.
 */
#include "progress/Goals.h"

#include <algorithm>
#include <set>

#include "core/PlaytimeController.h"
#include "feedback/CoinManager.h"
#include "herd/PlayerSanta.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"
#include "ui/MenuScreen.h"
#include "ui/UiWindow.h"
#include "ui/VictoryScreen.h"

namespace sleigh {

/// The goal list of content: each goal read as a record, then checked, and the names told apart (a name
/// keeps a goal's progress in the preferences).
template <>
struct Codec<GoalList> {
    static void Read(const Json& j, GoalList& out, LoadContext& ctx) {
        Codec<std::vector<Goal>>::Read(j, out, ctx);
        // Kept apart because a failure below overwrites ctx.field: a bad target in the third goal
        // is reported at this path followed by "[2].target".
        const std::string field = ctx.field;
        std::set<std::string> names;
        for (size_t i = 0; i < out.size(); ++i) {
            const Goal& goal = out[i];
            std::string which, problem;
            const std::string title = "goal \"" + goal.name + "\": ";
            if (!goal.Check(which, problem)) {
                ctx.field = field + "[" + std::to_string(i) + "]." + which;
                ctx.Fail(title + problem);
            }
            if (!names.insert(goal.name).second) {
                ctx.field = field + "[" + std::to_string(i) + "].name";
                ctx.Fail(title + "the name is taken by an earlier goal");
            }
        }
    }
    static Json Write(const GoalList& v, SaveContext& ctx) { return Codec<std::vector<Goal>>::Write(v, ctx); }
};

namespace {

constexpr const char* kCoinsKey = "COINS";

// Looks at direct children only and stops at the first with that name. The result is null when
// there is no such child or it has no TextLabel, and SetChildText then does nothing.
TextLabel* ChildLabel(SceneObject& row, const char* name) {
    for (const auto& child : row.Children())
        if (child->name == name) return child->GetComponent<TextLabel>();
    return nullptr;
}

void SetChildText(SceneObject& row, const char* name, const std::string& text) {
    if (TextLabel* label = ChildLabel(row, name)) label->SetText(text);
}

bool Visible(const UiWindow& window) { return window.Owner().ActiveSelf() && !window.hide; }

}  // namespace

Ref<Goals> Goals::instance;

void Goals::Created() {
    instance = this;
    // The book is built from the list as it is now; a later change to `goals` would not reach it.
    _book = GoalBook(goals);
    _metLog.reserve(goals.size());
    _metThisLevel.reserve(goals.size());
    // One Record can meet at most one goal per slot, so this room is enough.
    _met.reserve(GoalBook::kActive);
}

void Goals::Destroyed() {
    // The herd holder may outlive this object, and must not go on calling it.
    if (PlayerSanta* santa = _gatesFrom.Get()) santa->onGatePassed.Unregister(this, &Goals::GatePassed);
}

void Goals::EveryFrame() { Observe(); }

// The order matters: FollowPhase updates _phase, which decides whether landings are followed, and
// resets the run that FollowLandings compares with.
void Goals::Observe() {
    FollowGates();
    FollowPhase();
    if (_phase == GameManager::GameState::INGAME) FollowLandings();
    FollowCoins();
    ShowPages();
}

long long Goals::PaidSoFar() {
    const Goals* goals = instance.Get();
    return goals ? goals->Paid() : 0;
}

void Goals::GatePassed(const std::string& label) { Record(Goal::Kind::GATES, 1, label); }

void Goals::Record(Goal::Kind kind, int value, const std::string& label) {
    Preferences& prefs = Engine::Current().Prefs();
    // This can call Record again for COINS, which is why _met is cleared only afterwards: the
    // inner call uses the same scratch list.
    FollowCoins();  // coins earned before this event count before its payout
    _met.clear();
    _book.Record(prefs, kind, value, label, _met);
    _pageStale = true;
    if (_met.empty()) return;
    for (const int goal : _met) {
        const Goal& met = _book.Goals()[static_cast<size_t>(goal)];
        _metLog.push_back(met.name);
        _metThisLevel.push_back(goal);
        _paid += met.reward;
    }
    // The payouts are no earnings of a COINS goal; the counter hears of them as of any earn.
    _balance = prefs.GetInt(kCoinsKey, 0);
    CoinManager::Instance().onCoinChange.Call();
}

void Goals::FollowPhase() {
    using S = GameManager::GameState;
    const S now = GameManager::Instance().currentGameState;
    if (now == _phase) return;
    const S before = _phase;
    _phase = now;
    // The list is cleared when play begins, not when it ends, so the victory page can still read
    // it. The run of landings starts again from 0.
    if (now == S::INGAME) {
        _metThisLevel.clear();
        _slides = 0;
    }
    // Only a direct step from play to victory is a win.
    if (before != S::INGAME || now != S::VICTORY) return;
    const PlayerSanta* santa = PlayerSanta::Instance().Get();
    // Without a herd holder the herd counts as 1. These are two separate events: a LEVELS_WON goal
    // that takes the slot of a herd goal met here does count this same win.
    Record(Goal::Kind::HERD_AT_FINISH, santa ? santa->multiplierQuantity : 1);
    Record(Goal::Kind::LEVELS_WON, 1);
}

void Goals::FollowGates() {
    // The gates tell the herd they change; a new head brings a new herd to listen to.
    PlayerSanta* santa = PlayerSanta::Instance().Get();
    // With no herd holder at the moment, the earlier registration stays.
    if (!santa || _gatesFrom == santa) return;
    // Leaving the earlier holder, if it still exists, keeps its gates from being counted along
    // with the new one's.
    if (PlayerSanta* before = _gatesFrom.Get()) before->onGatePassed.Unregister(this, &Goals::GatePassed);
    santa->onGatePassed.Register(this, &Goals::GatePassed, "Goals.GatePassed");
    _gatesFrom = santa;
}

PlayerInputController* Goals::Ball() {
    const PlayerController* players = PlayerController::instance.Get();
    const Player* player = players ? players->currentPlayer.Get() : nullptr;
    if (!player) return nullptr;
    // The component is looked up again only when the player's object changes or the kept reference
    // has gone empty, not on each frame.
    if (_ballOf != &player->Owner() || !_ball) {
        _ballOf = &player->Owner();
        _ball = player->Owner().GetComponent<PlayerInputController>();
    }
    return _ball.Get();
}

void Goals::FollowLandings() {
    // Each good landing lengthens the ball's run by one; from the second on it is graded NICE.
    const PlayerInputController* ball = Ball();
    const int slides = ball ? ball->perfectSlides : 0;
    // A run going from 0 to 1 is not NICE; from 1 to 2 it is, as the first in a row, and a run of
    // 4 gives 3 in a row.
    const bool nice = slides > _slides && slides >= 2;
    // Stored even when the run has dropped to 0, so that the next run is seen to rise again.
    _slides = slides;
    if (!nice) return;
    Record(Goal::Kind::NICE_LANDINGS, 1);
    Record(Goal::Kind::NICE_IN_A_ROW, slides - 1);
}

void Goals::FollowCoins() {
    const int balance = Engine::Current().Prefs().GetInt(kCoinsKey, 0);
    const int earned = balance - _balance;
    const bool first = !_balanceSeen;
    // Both fields must be updated before Record is called, since Record calls this method again:
    // the inner call then finds no rise and the recursion ends.
    _balance = balance;
    _balanceSeen = true;
    // Spends (the shop) and a reset of the store lower the balance: only a rise is an earning.
    if (!first && earned > 0) Record(Goal::Kind::COINS, earned);
}

void Goals::ShowPages() {
    const PlaytimeController* controller = PlaytimeController::instance.Get();
    const UiWindow* screen = controller ? controller->currentScreen.Get() : nullptr;
    const bool shown = screen && Visible(*screen);
    if (UiWindow* window = page.Get()) {
        const bool wanted = shown && ComponentType::Is<MenuScreen>(*screen);
        // The rows are filled when the page opens or after an event, not on each frame.
        if (wanted && (!Visible(*window) || _pageStale)) {
            if (!Visible(*window)) window->Show();
            FillPage();
        } else if (!wanted && Visible(*window)) {
            window->Hide();
        }
    }
    if (UiWindow* window = metPage.Get()) {
        // A victory without goals met shows no page.
        const bool wanted = shown && ComponentType::Is<VictoryScreen>(*screen) && !_metThisLevel.empty();
        if (wanted && (!Visible(*window) || _pageStale)) {
            if (!Visible(*window)) window->Show();
            FillMetPage();
        } else if (!wanted && Visible(*window)) {
            window->Hide();
        }
    }
    // Cleared even when neither page is up, because opening a page fills it in any case.
    _pageStale = false;
}

void Goals::FillPage() {
    const Preferences& prefs = Engine::Current().Prefs();
    const GoalBook::Slots active = _book.Active(prefs);
    for (size_t i = 0; i < rows.size(); ++i) {
        SceneObject* row = rows[i].Get();
        if (!row) continue;
        // Rows beyond the number of slots get no goal and are hidden.
        const int goal = i < active.size() ? active[i] : -1;
        // With every goal met the first row says so and the others go.
        const bool allMet = goal < 0 && i == 0;
        row->SetActive(goal >= 0 || allMet);
        if (allMet) {
            SetChildText(*row, "Label", "ALL GOALS MET");
            SetChildText(*row, "Progress", "");
            SetChildText(*row, "Reward", "");
        }
        if (goal < 0) continue;
        const Goal& g = _book.Goals()[static_cast<size_t>(goal)];
        SetChildText(*row, "Label", g.text);
        // Capped at the target, so a row can't read "5/3".
        const int progress = std::min(_book.Progress(prefs, goal), g.target);
        SetChildText(*row, "Progress", std::to_string(progress) + "/" + std::to_string(g.target));
        SetChildText(*row, "Reward", "+" + std::to_string(g.reward));
    }
}

// Row i shows the i-th goal met in this level, in the order they were met. Spare rows are hidden,
// and goals beyond the last row are not shown.
void Goals::FillMetPage() {
    for (size_t i = 0; i < metRows.size(); ++i) {
        SceneObject* row = metRows[i].Get();
        if (!row) continue;
        row->SetActive(i < _metThisLevel.size());
        if (i >= _metThisLevel.size()) continue;
        const Goal& g = _book.Goals()[static_cast<size_t>(_metThisLevel[i])];
        SetChildText(*row, "Label", g.text);
        SetChildText(*row, "Reward", "+" + std::to_string(g.reward));
    }
}

void Goals::Describe(TypeBuilder& t) {
    t.Field("goals", &Goals::goals)
        .Field("page", &Goals::page)
        .Field("rows", &Goals::rows)
        .Field("metPage", &Goals::metPage)
        .Field("metRows", &Goals::metRows);
}

}  // namespace sleigh

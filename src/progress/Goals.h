#pragma once
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "progress/GoalBook.h"

namespace sleigh {

class PlayerInputController;
class PlayerSanta;
class SceneObject;
class TypeBuilder;
class UiWindow;

/// Three goals at a time, from the list in content: checked in play from the game's events (a gate
/// passed, a landing graded, a level won and the herd it finished with, coins earned), each paid in coins
/// once when met and replaced by the next of the list (GoalBook keeps them in the preferences). The
/// active goals show on a page over the menu; the goals a level met, on a page over its victory page.
class Goals : public Behaviour {
public:
    static Ref<Goals> instance;  ///< the live goals, set in Created
    GoalList goals;              ///< in the order they become active
    Ref<UiWindow> page;          ///< shown with the menu: the active goals
    /// The page's rows, one per slot, each with a "Label", a "Progress" and a "Reward" label.
    std::vector<Ref<SceneObject>> rows;
    Ref<UiWindow> metPage;                  ///< shown with the victory page when the level met a goal
    std::vector<Ref<SceneObject>> metRows;  ///< its rows, each with a "Label" and a "Reward" label

    void Created() override;
    void EveryFrame() override;
    void Destroyed() override;
    /// Follows the game's phase, the landings and the balance, and shows the pages. Called each frame;
    /// a second call in a frame changes nothing.
    void Observe();
    /// A gate passed, with its label (the live herd holder tells of it).
    void GatePassed(const std::string& label);

    /// The names of the goals met since the game started, in the order they were met.
    const std::vector<std::string>& MetLog() const { return _metLog; }
    /// Coins the goals have paid since the game started.
    long long Paid() const { return _paid; }
    /// Coins paid by the live goals, 0 without them.
    static long long PaidSoFar();
    const GoalBook& Book() const { return _book; }

    static void Describe(TypeBuilder& t);

private:
    void Record(Goal::Kind kind, int value, const std::string& label = {});
    void FollowGates();
    void FollowPhase();
    void FollowLandings();
    void FollowCoins();
    void ShowPages();
    void FillPage();
    void FillMetPage();
    PlayerInputController* Ball();

    GoalBook _book;
    GameManager::GameState _phase = GameManager::GameState::MENU;
    int _slides = 0;   ///< the ball's run of good landings as last seen
    int _balance = 0;  ///< the balance as last seen, the goals' own payouts included
    bool _balanceSeen = false;
    std::vector<std::string> _metLog;
    std::vector<int> _metThisLevel;  ///< goals met since the level in play (or whose page shows) began
    std::vector<int> _met;           ///< scratch of Record
    long long _paid = 0;
    bool _pageStale = true;
    Ref<PlayerSanta> _gatesFrom;  ///< the herd whose gates count
    Ref<SceneObject> _ballOf;
    Ref<PlayerInputController> _ball;
};

}  // namespace sleigh

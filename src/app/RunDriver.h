#pragma once
#include <memory>
#include <unordered_set>
#include <vector>

#include "app/FormationWatch.h"
#include "app/GateChoiceWatch.h"
#include "app/GateLeadWatch.h"
#include "app/RunReport.h"
#include "bot/AutoplayBot.h"
#include "core/GameManager.h"
#include "platform/core/Ref.h"
#include "platform/input/InputSnapshot.h"

namespace sleigh {

class GameSession;
class Collider;
class MultiplierObject;
class Player;
class PlayerInputController;
class TweenPlayer;

/// What a run does besides the game itself: picks the input (the bot with --autoplay), watches the
/// levels start and end for the --levels budget and the run report, and writes the report at the end.
class RunDriver {
public:
    /// `human` is the input when not autoplaying (null headless: no input at all).
    RunDriver(GameSession& session, InputSource* human);

    InputSource& Input() { return *_input; }
    /// Observes the frame that just ran.
    void AfterFrame();
    /// The level budget is spent (and the last level's page has been left).
    bool Finished() const { return _finished; }
    /// Writes the report when one was asked for; returns the exit code.
    int Finish();
    const std::vector<LevelRecord>& Levels() const { return _levels; }
    /// The frame in which a level last started or ended (0 before the first).
    long LastProgressFrame() const { return _lastProgressFrame; }

private:
    /// No input at all (a headless run without the bot).
    class IdleInput : public InputSource {
    public:
        void Poll(long, InputSnapshot&) override {}
    };

    void OnStateChanged(GameManager::GameState from, GameManager::GameState to);
    /// Tells the engine how many levels the budget leaves, so it prepares no level beyond.
    void TellLevelsToPlay();
    void CountGates();
    /// Starts tracking every gate not tracked yet; `bonus` marks them as placed by a boosted take-off.
    void TrackNewGates(bool bonus);
    /// The ball has just taken off (a boosted take-off places its gate then).
    bool TookOff();
    void CountLanding();
    /// The ball has just entered a fail volume (the player turned DEAD).
    void CountFall();
    static const Player* CurrentBall();
    int CurrentHerd() const;
    /// The level's best run as it ended, from the game's recorder of best runs.
    static std::optional<BestFigures> BestOf();
    /// A new best's coins are known once its page is left.
    void SettleBestCoins();
    /// Adds the goals met since the last call to the last level's record (none without goals).
    void SettleGoals();
    int CurrentCoins() const;
    /// The last ended level's coins, once its page has been left and every coin of it has landed.
    void SettleCoins();
    /// The sounds started since the run of the last level began go into its record.
    void CloseSounds();
    void CloseCoinSounds();

    GameSession& _session;
    std::unique_ptr<AutoplayBot> _bot;
    IdleInput _idle;
    InputSource* _input = nullptr;
    bool _botPlays = false;  ///< a bot gives the input, or gave the input of the run being replayed
    Ref<GameManager> _gameManager;
    GameManager::GameState _state = GameManager::GameState::MENU;
    std::vector<LevelRecord> _levels;
    LevelRecord _current;
    bool _inLevel = false;
    double _levelStartTime = 0.0;
    long _levelStartFrame = 0;
    int _ended = 0;
    bool _finished = false;
    double _lastEndTime = 0.0;
    size_t _goalsSettled = 0;  ///< goals of the goal log already given to a level
    long _lastProgressFrame = 0;
    std::map<std::string, int> _soundsAtStart;  ///< the audio front's counts when the run began
    bool _soundsOpen = false;                   ///< the last record still gathers its page's sounds
    bool _coinSoundsOpen = false;  ///< the last record still gathers the sounds of its landing coins
    int _coinSoundsAtStart = 0;    ///< the coin sounds started before that record's level began
    /// A gate of the level being played, the level's own or one placed by a boosted take-off.
    struct TrackedGate {
        Ref<MultiplierObject> gate;
        Ref<Collider> collider;  ///< the gate's, once it has one
        bool bonus = false;
        bool counted = false;
    };
    std::vector<TrackedGate> _tracked;
    std::unordered_set<uint64_t> _known;  ///< every gate tracked in this level
    std::vector<MultiplierObject*> _gates;
    Ref<Player> _ballOf;  ///< the ball whose controller `_ball` is
    Ref<PlayerInputController> _ball;
    bool _wasFlying = false;
    bool _wasDead = false;
    float _lastTweenTime = 0.0f;
    bool _lastTweenPlaying = false;
    FormationWatch _formation;
    GateLeadWatch _gateLead;
    GateChoiceWatch _gateChoices;
};

}  // namespace sleigh

#include "app/RunDriver.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/GameSession.h"
#include "core/DailyCourse.h"
#include "core/LevelManager.h"
#include "core/SceneController.h"
#include "course/MultiplierObject.h"
#include "feedback/CoinFeedback.h"
#include "feedback/CoinManager.h"
#include "feedback/InGameText.h"
#include "herd/PlayerSanta.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"
#include "progress/BestRuns.h"
#include "progress/Goals.h"
#include "replay/PoseHash.h"
#include "ui/GamePause.h"

namespace sleigh {
namespace {

constexpr const char* kCoinSound = "Coin";
constexpr double kLastPageSeconds = 6.0;  ///< game seconds the last level's page may take before the run ends

// Index in the high half, generation in the low one: index 3 with generation 2 gives 0x300000002.
// An index used again under a new generation therefore counts as a new object.
uint64_t Key(ObjectIdentity id) { return (uint64_t(id.index) << 32) | id.generation; }

int CountOf(const std::map<std::string, int>& counts, const std::string& audioId) {
    const auto found = counts.find(audioId);
    return found != counts.end() ? found->second : 0;
}

}  // namespace

RunDriver::RunDriver(GameSession& session, InputSource* human) : _session(session) {
    const CommandLine& options = session.Options();
    if (options.autoplay) {
        const auto skill = AutoplayBot::SkillNamed(options.bot).value_or(AutoplayBot::Skill::SKILLED);
        _bot = std::make_unique<AutoplayBot>(session.GetEngine(), skill, options.seed);
        _input = _bot.get();
        _botPlays = true;
    } else {
        _input = human ? human : &_idle;
        const InputRecording* replay = session.Replay();
        _botPlays = replay && !replay->bot.empty();
    }
    TellLevelsToPlay();
}

void RunDriver::TellLevelsToPlay() {
    const auto& levels = _session.Options().levels;
    _session.GetEngine().SetLevelsToPlay(levels ? std::max(*levels - _ended, 0) : -1);
}

void RunDriver::AfterFrame() {
    Engine& engine = _session.GetEngine();
    // A bot's run (live or replayed) plays on while the window is away; a person's pauses.
    if (_botPlays)
        if (GamePause* pause = GamePause::instance.Get()) pause->pauseWhenHidden = false;
    // The frame's counts go to the level it was played in, before a state change ends that level.
    if (_inLevel) {
        CountGates();
        CountLanding();
        CountFall();
        _current.herdMax = std::max(_current.herdMax, CurrentHerd());
        _formation.Frame(PlayerSanta::Instance().Get());
        if (const Player* ball = CurrentBall()) {
            _gateLead.Frame(engine.time.time, ball->Node().Position());
            _gateChoices.Frame(ball->Node().Position().z, CurrentHerd());
        }
    }
    if (!_gameManager) _gameManager = engine.FindFirstActive<GameManager>();
    if (GameManager* gm = _gameManager.Get()) {
        const GameManager::GameState now = gm->currentGameState;
        if (now != _state) {
            const GameManager::GameState before = _state;
            _state = now;
            OnStateChanged(before, now);
        }
    }
    SettleCoins();
    if (_soundsOpen && _state == GameManager::GameState::MENU) {
        const CoinFeedback* coins = CoinFeedback::Instance().Get();
        if (!coins || coins->BusyCount() == 0) CloseSounds();
    }
    const auto& options = _session.Options();
    if (options.frames && engine.time.frameCount >= *options.frames) _finished = true;
    if (options.levels && _ended >= *options.levels && !_inLevel) {
        // The last level's page is left (back on the menu) and its coins have landed, or time is up.
        const bool backOnMenu = _state == GameManager::GameState::MENU;
        if (backOnMenu && _bot) _bot->Stop();
        const CoinFeedback* coins = CoinFeedback::Instance().Get();
        const bool coinsLanded = !coins || coins->BusyCount() == 0;
        if ((backOnMenu && coinsLanded) || engine.time.time - _lastEndTime > kLastPageSeconds) {
            if (!_levels.empty()) _levels.back().coins = CurrentCoins();
            _finished = true;
        }
    }
}

void RunDriver::OnStateChanged(GameManager::GameState, GameManager::GameState to) {
    Engine& engine = _session.GetEngine();
    using S = GameManager::GameState;
    if (to == S::INGAME || to == S::VICTORY || to == S::FAILED) _lastProgressFrame = engine.time.frameCount;
    if (to == S::INGAME) {
        CloseSounds();
        _soundsAtStart = engine.Audio().StartedCounts();
        _current = LevelRecord{};
        _current.leftoverDeer = _formation.StartLevel(engine, PlayerSanta::Instance().Get());
        _current.level = LevelManager::Instance().Level();
        _current.scene =
            SceneController::instance ? SceneController::instance->GetSceneIndexFromLevel(_current.level) : 0;
        if (DailyCourse::InPlay()) _current.daily = DailyCourse::Date();
        _levelStartTime = engine.time.time;
        _levelStartFrame = engine.time.frameCount;
        _tracked.clear();
        _known.clear();
        TrackNewGates(false);
        if (const Player* ball = CurrentBall()) _gateLead.StartLevel(engine, ball->Owner().Identity());
        _gateChoices.StartLevel(engine);
        _wasFlying = false;
        _wasDead = false;
        _current.herdMax = CurrentHerd();
        _inLevel = true;
        return;
    }
    if ((to == S::VICTORY || to == S::FAILED) && _inLevel) {
        _current.result = to == S::VICTORY ? "victory" : "failed";
        _current.herd = CurrentHerd();
        _current.seconds = engine.time.time - _levelStartTime;
        _current.frames = engine.time.frameCount - _levelStartFrame;
        _current.poseHash = PoseHash();
        _current.coins = -1;  // filled once the page is left and its coins have landed
        _current.formation = _formation.Figures();
        _current.gateLeadSeconds = _gateLead.ShortestLead();
        _current.gateChoices = _gateChoices.Choices();
        _current.gateChoicesBetter = _gateChoices.Better();
        _current.gateChoicesUpper = _gateChoices.Upper();
        _current.best = BestOf();
        _levels.push_back(_current);
        SettleGoals();
        _soundsOpen = true;
        _inLevel = false;
        ++_ended;
        TellLevelsToPlay();
        _lastEndTime = engine.time.time;
        const std::string what = _current.daily.empty() ? "level " + std::to_string(_current.level + 1)
                                                        : "daily " + _current.daily;
        Log::Info(what + " " + _current.result + ": herd " + std::to_string(_current.herd) + ", gates " +
                  std::to_string(_current.gatesPassed) + ", boosted take-offs " +
                  std::to_string(_current.boostedTakeOffs));
    }
}

std::optional<BestFigures> RunDriver::BestOf() {
    BestRuns* best = BestRuns::instance.Get();
    if (!best) return std::nullopt;
    best->Observe();  // the level's end may come after the recorder's hook in the frame
    const BestRuns::Outcome& outcome = best->LastOutcome();
    return BestFigures{outcome.best.herd, outcome.best.step, outcome.best.coins,
                       outcome.newBest,   outcome.ghost,     outcome.stars};
}

void RunDriver::SettleBestCoins() {
    BestRuns* best = BestRuns::instance.Get();
    if (!best || _levels.empty() || !_levels.back().best) return;
    best->Observe();  // coins land in the frame's timed work, after the recorder's hook
    _levels.back().best = BestOf();
}

void RunDriver::SettleGoals() {
    Goals* goals = Goals::instance.Get();
    if (!goals || _levels.empty()) return;
    goals->Observe();  // the level's end and its coins may come after the goals' hook in the frame
    auto& met = _levels.back().goalsMet;
    if (!met) met.emplace();
    // Goals met on a level's page (its coins) are the level's; a level's record takes them until its
    // coins have landed.
    const auto& log = goals->MetLog();
    for (; _goalsSettled < log.size(); ++_goalsSettled) met->push_back(log[_goalsSettled]);
}

// Searches the scene for gates and keeps those whose key is new to this level. _gates is only a
// scratch list of raw pointers, refilled on each call; _tracked holds references that can be
// checked in later frames.
void RunDriver::TrackNewGates(bool bonus) {
    _gates.clear();
    _session.GetEngine().FindAll(_gates, true);
    for (MultiplierObject* gate : _gates) {
        if (!_known.insert(Key(gate->Identity())).second) continue;
        _tracked.push_back({Ref<MultiplierObject>(gate), {}, bonus, false});
        // A boosted take-off is recognised by the new gate it leaves behind, so a take-off that
        // adds no gate is not counted.
        if (bonus) ++_current.boostedTakeOffs;
    }
}

// Reports the change from not flying to flying, so isFlying read as false, true, true, false, true
// gives a take-off in the second and fifth frames. It updates _wasFlying and must run just once a
// frame. Without a ball, flying reads as false.
bool RunDriver::TookOff() {
    Player* player = PlayerController::instance ? PlayerController::instance->currentPlayer.Get() : nullptr;
    if (!player) {
        // The controller is looked up again only when the ball changes or the reference is empty,
        // not in every frame.
        _ballOf.Reset();
    } else if (_ballOf != player || !_ball) {
        _ballOf = player;
        _ball = player->Owner().GetComponent<PlayerInputController>();
    }
    const PlayerInputController* ball = player ? _ball.Get() : nullptr;
    const bool flying = ball && ball->isFlying;
    const bool tookOff = flying && !_wasFlying;
    _wasFlying = flying;
    return tookOff;
}

void RunDriver::CountGates() {
    // Only a take-off adds gates to a level, so the scene is searched then and not in every frame.
    if (TookOff()) TrackNewGates(true);
    for (TrackedGate& tracked : _tracked) {
        const MultiplierObject* gate = tracked.gate.Get();
        if (tracked.counted || !gate || !gate->setup) continue;
        // An object's first collider stays its first while it lives (behaviours only go with it).
        if (!tracked.collider) tracked.collider = gate->GetComponent<Collider>();
        const Collider* collider = tracked.collider.Get();
        // A disabled collider on a gate that is set up is the sign that it was passed. The counted
        // flag then keeps the gate from being added again in later frames.
        if (!collider || collider->IsEnabled()) continue;
        tracked.counted = true;
        ++_current.gatesPassed;
        if (tracked.bonus) ++_current.bonusGatesPassed;
    }
}

// Landings are read from the text shown to the player: each restart of its tween is one landing,
// and the text at that moment is the grade.
void RunDriver::CountLanding() {
    const InGameText* text = InGameText::Instance().Get();
    const TweenPlayer* tween = text ? text->tween.Get() : nullptr;
    if (!tween) return;
    // A restart shows as playing after a frame of not playing, or as time running backwards: 0.40
    // in the last frame and 0.02 now means the tween began again, even though it never stopped in
    // between.
    const bool restarted =
        tween->IsPlaying() && (!_lastTweenPlaying || tween->CurrentTime() < _lastTweenTime);
    _lastTweenPlaying = tween->IsPlaying();
    _lastTweenTime = tween->CurrentTime();
    if (!restarted || !text->niceText) return;
    const std::string& grade = text->niceText->text;
    if (grade == "BAD") {
        ++_current.landingsBad;
    } else if (grade == "SMOOTH") {
        // Any other text is ignored. The test below is for a prefix, so "NICE x2" and "NICE x10"
        // both count.
        ++_current.landingsSmooth;
    } else if (grade.rfind("NICE x", 0) == 0) {
        ++_current.landingsNice;
    }
}

void RunDriver::CountFall() {
    // A fail volume marks the player DEAD; entering another one after that is the same fall.
    const Player* player =
        PlayerController::instance ? PlayerController::instance->currentPlayer.Get() : nullptr;
    // Only the step into DEAD adds a fall; a player that is missing or no longer DEAD arms the
    // count again.
    const bool dead = player && player->playerState == Player::PlayerState::DEAD;
    if (dead && !_wasDead) ++_current.falls;
    _wasDead = dead;
}

const Player* RunDriver::CurrentBall() {
    return PlayerController::instance ? PlayerController::instance->currentPlayer.Get() : nullptr;
}

int RunDriver::CurrentHerd() const {
    const PlayerSanta* santa = PlayerSanta::Instance().Get();
    return santa ? santa->multiplierQuantity : 0;
}

void RunDriver::SettleCoins() {
    if (_levels.empty() || _levels.back().coins >= 0) return;
    using S = GameManager::GameState;
    if (_state == S::VICTORY || _state == S::FAILED) return;  // its page may still award coins
    const CoinFeedback* coins = CoinFeedback::Instance().Get();
    if (coins && coins->BusyCount() > 0) return;
    _levels.back().coins = CurrentCoins();
    SettleBestCoins();
    SettleGoals();
    CloseCoinSounds();
}

int RunDriver::CurrentCoins() const { return CoinManager::Instance().coinCurrency.Value(); }

// Books the sounds of the last ended level, once per record. The audio counts only ever serve as
// differences: 12 at the start and 15 now means 3 sounds, and an id absent at the start counts
// from 0. Ids without new sounds are left out.
void RunDriver::CloseSounds() {
    if (!_soundsOpen || _levels.empty()) return;
    _soundsOpen = false;
    // A level's reward coins may still be landing when the next level starts: their sound stays
    // with the level they were won in until the last one lands.
    const bool coinsFlying = _levels.back().coins < 0;
    std::map<std::string, int>& sounds = _levels.back().sounds;
    for (const auto& [audioId, count] : _session.GetEngine().Audio().StartedCounts()) {
        if (coinsFlying && audioId == kCoinSound) continue;
        const int started = count - CountOf(_soundsAtStart, audioId);
        if (started > 0) sounds[audioId] = started;
    }
    _coinSoundsOpen = coinsFlying;
    // The level's starting count is saved here because _soundsAtStart is about to be replaced for
    // the next level.
    if (coinsFlying) _coinSoundsAtStart = CountOf(_soundsAtStart, kCoinSound);
}

// Finishes the coin sounds that CloseSounds held back. With 10 at the level's start, 14 when the
// next level began and 19 when the last coin landed, the ended level gets 9 and the next one
// counts from 19.
void RunDriver::CloseCoinSounds() {
    if (!_coinSoundsOpen || _levels.empty()) return;
    _coinSoundsOpen = false;
    const int now = CountOf(_session.GetEngine().Audio().StartedCounts(), kCoinSound);
    const int started = now - _coinSoundsAtStart;
    if (started > 0) _levels.back().sounds[kCoinSound] = started;
    _soundsAtStart[kCoinSound] = now;  // the level in play counts its own coins from here
}

int RunDriver::Finish() {
    for (LevelRecord& r : _levels)
        if (r.coins < 0) r.coins = CurrentCoins();
    SettleBestCoins();
    SettleGoals();
    CloseSounds();
    CloseCoinSounds();
    const auto& options = _session.Options();
    if (options.report.empty()) return 0;
    // A replay names the bot of the run it plays again, and no bot when a person played it.
    const bool botPlayed = options.autoplay || !options.replay.empty();
    const std::string text = WriteRunReport(_levels, options.seed, botPlayed ? options.bot : "");
    if (options.report == "-") {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    std::ofstream out(options.report, std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "sleighride: the report could not be written to %s\n", options.report.c_str());
        return 2;
    }
    return 0;
}

}  // namespace sleigh

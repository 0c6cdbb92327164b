/*
 * Watches the game phase once a frame and turns its changes into the start of a run, its end and
 * the closing of the victory page. During play one clock drives both the sampling of the ball's
 * path and the ghost, so the two stay comparable. A win is measured against the best read as the
 * run started, and an improvement is stored. Two values move on after the win: the finish step
 * while the victory phase lasts, and the coins until the next level ends.
 */
#include "progress/BestRuns.h"

#include <limits>
#include <string_view>

#include "core/DailyCourse.h"
#include "core/LevelManager.h"
#include "core/SceneController.h"
#include "course/EndLevelStep.h"
#include "course/FinishLine.h"
#include "feedback/CoinManager.h"
#include "herd/PlayerSanta.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/RandomService.h"
#include "platform/render/ParticleEffect.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "progress/Goals.h"

namespace sleigh {

namespace {

/// World units before a step's centre at which the ball counts as on it.
constexpr float kStepReach = 2.0f;

/// A level's keys name its scene ("BestHerd3"), a daily course's its date ("BestHerdDaily2027-01-04").
std::string Key(const char* what, int scene, const std::string& daily = {}) {
    // A date takes precedence: with one given, `scene` plays no part in the key.
    return std::string("Best") + what + (daily.empty() ? std::to_string(scene) : "Daily" + daily);
}

// Must equal what Key builds for "Herd" with a date, less the date itself; the pruning below finds
// the stored days by this prefix.
constexpr std::string_view kDailyHerdKey = "BestHerdDaily";

std::filesystem::path GhostFile(const std::filesystem::path& dataDir, int scene, const std::string& daily) {
    return daily.empty() ? GhostTrack::FileFor(dataDir, scene) : GhostTrack::FileForDaily(dataDir, daily);
}

/// Only the latest days' daily bests are kept, so the preferences do not grow day after day.
void ForgetOldDailyBests(Preferences& prefs, const std::filesystem::path& dataDir) {
    std::vector<std::string> dates;  // in key order, which is the order of the days
    for (const auto& [key, value] : prefs.Values())
        if (key.rfind(kDailyHerdKey, 0) == 0) dates.push_back(key.substr(kDailyHerdKey.size()));
    // With 9 dates and 7 kept, i + 7 < 9 holds for 0 and 1, so the two oldest go. Adding on the
    // left avoids the unsigned wrap that a subtraction from size() would give with fewer than 7
    // dates.
    for (size_t i = 0; i + BestRuns::kKeptDailyBests < dates.size(); ++i) {
        for (const char* what : {"Herd", "Step", "Coins"}) prefs.DeleteKey(Key(what, 0, dates[i]));
        std::error_code ignored;
        if (!dataDir.empty()) std::filesystem::remove(GhostTrack::FileForDaily(dataDir, dates[i]), ignored);
    }
}

}  // namespace

Ref<BestRuns> BestRuns::instance;

void BestRuns::Created() {
    instance = this;
    // Record stops at this many poses and StartRun's clear keeps the capacity, so sampling does
    // not allocate during play.
    _recording.poses.reserve(GhostTrack::kMaxSamples);
    const auto& dataDir = Engine::Current().Config().dataDir;
    if (!dataDir.empty()) GhostTrack::RemoveStaleTemporaries(dataDir);
}

void BestRuns::EveryFrame() { Observe(); }

void BestRuns::Observe() {
    const GameManager::GameState now = GameManager::Instance().currentGameState;
    using S = GameManager::GameState;
    if (now != _phase) {
        const S before = _phase;
        // Set before the handlers run, because RemoveGhost reads it to decide whether the label
        // may be hidden.
        _phase = now;
        // Has to come before StartRun, which replaces the scene, the date and the recorded path
        // that a late save still needs.
        if (before == S::VICTORY) CloseVictory();
        if (now == S::INGAME) {
            StartRun();
        } else if (before == S::INGAME) {
            EndRun(now == S::VICTORY);
        }
    }
    // A won page's coins land one by one, some after the next run began: the best's coins follow them
    // until the next level ends.
    UpdateCoins();
    if (now == S::VICTORY) FollowFinish();
    if (now != S::INGAME) return;
    _runSeconds += Time::DeltaTime();
    Record();
    MoveGhost();
}

// The coins are what the balance gained since the level ended, less what goals paid. From 100 to
// 130 with 10 paid by goals gives 20. An unchanged amount returns early, so the preferences are
// not written every frame.
void BestRuns::UpdateCoins() {
    if (!_newBestPending) return;
    // The page's coins: what the goals paid since is no part of them.
    const int coins =
        CoinManager::Instance().Balance() - _coinsBefore - static_cast<int>(Goals::PaidSoFar() - _paidBefore);
    if (coins == _outcome.best.coins) return;
    // Uses the scene and date noted at the save, since the run in play may already be on another
    // course.
    Engine::Current().Prefs().SetInt(Key("Coins", _coinsScene, _coinsDaily), coins);
    _outcome.best.coins = coins;
}

void BestRuns::StartRun() {
    RemoveGhost();
    const int level = LevelManager::Instance().Level();
    _scene = SceneController::instance ? SceneController::instance->GetSceneIndexFromLevel(level) : 0;
    _runSeconds = 0.0;
    _daily = DailyCourse::InPlay() ? DailyCourse::Date() : std::string();
    // A daily course is stored by its date, so its track carries scene 0.
    _recording.scene = _daily.empty() ? _scene : 0;
    _recording.poses.clear();
    _storedBest = StoredBest(_scene, _daily);
    if (GhostsOn() && _storedBest.Exists()) LoadGhost();
    // Noted now because EndRun removes the ghost before it fills in the outcome.
    _ghostThisRun = _ghost.Alive();
}

void BestRuns::EndRun(bool won) {
    // Settles the previous best's coins against the old baseline; the lines below then move that
    // baseline for the level that has just ended.
    UpdateCoins();
    _newBestPending = false;
    _coinsBefore = CoinManager::Instance().Balance();
    _paidBefore = Goals::PaidSoFar();
    RemoveGhost();
    _outcome = Outcome{};
    _outcome.best = _storedBest;
    _outcome.ghost = _ghostThisRun;
    _outcome.ended = true;
    _outcome.won = won;
    if (!won) return;
    const PlayerSanta* santa = PlayerSanta::Instance().Get();
    _result = LevelBest{};
    _result.herd = santa ? santa->multiplierQuantity : 1;
    _outcome.stars = StarsFor(_result.herd);
    // Kept apart from _outcome.best, which SaveBest overwrites: later steps must still be compared
    // with the best from before this win.
    _bestBefore = _outcome.best;
    // Counts the steps already reached, so that the comparison below and a first save include
    // them.
    FollowFinish();
    // A bigger herd is a new best at once; the same herd may still become one on a further step.
    if (_result.Beats(_bestBefore)) SaveBest(_result);
}

void BestRuns::FollowFinish() {
    Vec3 ball;
    if (!BallPosition(ball)) return;
    const int step = StepsReached(ball);
    if (step <= _result.step) return;
    _result.step = step;
    if (SceneObject* label = newBestLabel.Get(); label && _result.Beats(_bestBefore)) label->SetActive(true);
}

// Further steps are stored once, as the page closes, not at each step. A bigger herd saved at step
// 2 that rolls on to step 5 is saved again here; if it stayed at 2, the steps match and nothing is
// written.
void BestRuns::CloseVictory() {
    if (_result.Beats(_bestBefore) && _result.step != _outcome.best.step) SaveBest(_result);
}

void BestRuns::SaveBest(LevelBest result) {
    Engine& engine = Engine::Current();
    // Saved again when the ball reaches a further step: the coins counted since the first save stay.
    const bool sameCourse = _coinsScene == _scene && _coinsDaily == _daily;
    result.coins = _newBestPending && sameCourse ? _outcome.best.coins : 0;
    _outcome.newBest = true;
    _outcome.best = result;
    _newBestPending = true;
    _coinsScene = _scene;
    _coinsDaily = _daily;
    if (SceneObject* label = newBestLabel.Get()) label->SetActive(true);
    _recording.result = result;
    Store(engine.Prefs(), engine.Config().dataDir, _recording, result, _daily);
}

void BestRuns::Store(Preferences& prefs, const std::filesystem::path& dataDir, const GhostTrack& track,
                     const LevelBest& result, const std::string& daily) {
    // The path first, then the result: a kill between the two leaves the old best with a better ghost,
    // never a best without its ghost.
    if (!track.poses.empty() && !dataDir.empty()) {
        std::string error;
        if (!track.Save(GhostFile(dataDir, track.scene, daily), error))
            Log::Warning("the best run's ghost could not be saved: " + error);
    }
    prefs.SetInt(Key("Herd", track.scene, daily), result.herd);
    prefs.SetInt(Key("Step", track.scene, daily), result.step);
    prefs.SetInt(Key("Coins", track.scene, daily), result.coins);
    // Runs after the new keys are set, so the new date counts among the kept days, and before the
    // flush, so the deletions are written with it.
    if (!daily.empty()) ForgetOldDailyBests(prefs, dataDir);
    prefs.Flush();
}

void BestRuns::Record() {
    if (_recording.poses.size() >= GhostTrack::kMaxSamples) return;
    // The due time comes from the number of poses, so late frames do not add up: at 0.1 s per
    // sample the fourth pose is due at 0.3 s. At most one pose is added per call, and the small
    // tolerance below absorbs rounding in the summed clock.
    const double due = static_cast<double>(_recording.poses.size()) * _recording.sampleSeconds;
    Vec3 ball;
    if (_runSeconds + 1e-9 >= due && BallPosition(ball)) _recording.poses.push_back(ball);
}

void BestRuns::MoveGhost() {
    SceneObject* ghost = _ghost.Get();
    if (ghost) ghost->Node().SetPosition(_ghostTrack.PoseAt(_runSeconds));
}

// Each early return leaves the attempt without a ghost, as StartRun has just cleared the old one.
// A file that does not exist is passed over silently; one that fails to load is logged.
void BestRuns::LoadGhost() {
    const auto& dataDir = Engine::Current().Config().dataDir;
    std::string error;
    const auto file = GhostFile(dataDir, _scene, _daily);
    if (!std::filesystem::exists(file)) return;
    auto track = GhostTrack::Load(file, error);
    if (!track) {
        Log::Warning("the best run's ghost is ignored: " + error);
        return;
    }
    if (ghostTemplate.empty()) return;
    _ghostTrack = std::move(*track);
    ContentLibrary& content = Engine::Current().Content();
    SceneObject& ghost =
        content.Instantiate(content.Template(ghostTemplate), _ghostTrack.PoseAt(0.0), Quat::Identity());
    _ghost = &ghost;
}

// The label stays up in the victory phase, so switching ghosts off there does not hide it.
// Otherwise it is cleared along with the ghost.
void BestRuns::RemoveGhost() {
    if (SceneObject* label = newBestLabel.Get(); label && _phase != GameManager::GameState::VICTORY)
        label->SetActive(false);
    if (SceneObject* ghost = _ghost.Get()) Engine::Current().Destroy(*ghost);
    _ghost.Reset();
}

LevelBest BestRuns::StoredBest(int scene, const std::string& daily) {
    const Preferences& prefs = Engine::Current().Prefs();
    LevelBest best;
    best.herd = prefs.GetInt(Key("Herd", scene, daily), 0);
    best.step = prefs.GetInt(Key("Step", scene, daily), 0);
    best.coins = prefs.GetInt(Key("Coins", scene, daily), 0);
    return best;
}

bool BestRuns::GhostsOn() { return Engine::Current().Prefs().GetInt(kGhostsKey, 1) != 0; }

void BestRuns::ToggleGhosts() {
    Engine::Current().Prefs().SetInt(kGhostsKey, GhostsOn() ? 0 : 1);
    // Switching off takes effect at once; switching on shows a ghost from the next run start,
    // where the setting is read.
    if (!GhostsOn()) RemoveGhost();
}

// Each threshold met adds a star, whatever their order: with 10 and 25, a herd of 12 gets two. The
// cap holds if more thresholds are authored.
int BestRuns::StarsFor(int herd) const {
    int stars = 1;
    for (const int threshold : starHerds)
        if (herd >= threshold) ++stars;
    return std::min(stars, 3);
}

// On false, `out` is left untouched.
bool BestRuns::BallPosition(Vec3& out) {
    const PlayerController* players = PlayerController::instance.Get();
    const Player* player = players ? players->currentPlayer.Get() : nullptr;
    if (!player) return false;
    out = player->Node().Position();
    return true;
}

// With steps centred at z 50, 60 and 70 and a reach of 2, a ball at z 59 has passed 48 and 58 but
// not 68, so the result is 2. Empty references are not counted.
int BestRuns::StepsReached(Vec3 ball) {
    const FinishLine* finish = FinishLine::Instance().Get();
    if (!finish) return 0;
    // The steps lie one after another along the course: the ball has reached each whose start it passed.
    int reached = 0;
    for (const Ref<EndLevelStep>& ref : finish->endLevelSteps) {
        const EndLevelStep* step = ref.Get();
        if (step && ball.z >= step->Node().Position().z - kStepReach) ++reached;
    }
    return reached;
}

void BestRuns::Describe(TypeBuilder& t) {
    t.Field("ghostTemplate", &BestRuns::ghostTemplate)
        .Field("newBestLabel", &BestRuns::newBestLabel)
        .Field("starHerds", &BestRuns::starHerds)
        .Operation("ToggleGhosts", &BestRuns::ToggleGhosts);
}

}  // namespace sleigh

#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "progress/GhostTrack.h"
#include "progress/LevelBest.h"

namespace sleigh {

class Preferences;
class SceneObject;
class TypeBuilder;

/// A best run per level to beat: records the ball's path through every run, keeps the best result of
/// each level (in the preferences) with its path (a ghost file in the data folder), plays the ghost of
/// the best run beside the ball on the next attempt, and shows "NEW BEST" on the victory page. A daily
/// course has a best of its own, kept by its date, for the last kKeptDailyBests days.
class BestRuns : public Behaviour {
public:
    static constexpr const char* kGhostsKey = "Ghosts";  ///< preferences: 1 ghosts shown (the default), 0 not
    static constexpr size_t kKeptDailyBests = 7;         ///< days whose daily course keeps its best

    static Ref<BestRuns> instance;  ///< the live recorder, set in Created
    std::string ghostTemplate;      ///< the ghost's object, made at each attempt with a ghost
    Ref<SceneObject> newBestLabel;  ///< shown on the victory page of a new best
    /// Herds at the finish for a second and a third star (a won level has one).
    std::vector<int> starHerds{10, 25};

    /// What the last ended level gave, for the run report.
    struct Outcome {
        bool ended = false;
        bool won = false;
        bool newBest = false;
        bool ghost = false;  ///< a ghost ran beside the ball
        int stars = 0;
        LevelBest best;  ///< after the level
    };

    void Created() override;
    void EveryFrame() override;
    /// Follows the game's phase: a run starts, is won, lost or left. Called each frame; idempotent.
    void Observe();

    /// Stores a new best of `track.scene`, or of the daily course of the date `daily`: its ghost file
    /// (atomically), then its result in the preferences, written at once.
    static void Store(Preferences& prefs, const std::filesystem::path& dataDir, const GhostTrack& track,
                      const LevelBest& result, const std::string& daily = {});
    /// The stored best of a level's scene, or of the daily course of the date `daily` (none: herd 0).
    static LevelBest StoredBest(int scene, const std::string& daily = {});
    static bool GhostsOn();
    void ToggleGhosts();
    int StarsFor(int herd) const;
    /// The last ended level's; its best's coins follow the page's coins as they land.
    const Outcome& LastOutcome() const { return _outcome; }
    /// The ghost of the attempt in play, or null.
    SceneObject* Ghost() const { return _ghost.Get(); }

    static void Describe(TypeBuilder& t);

private:
    void StartRun();
    void EndRun(bool won);
    void Record();
    void MoveGhost();
    void LoadGhost();
    void RemoveGhost();
    void SaveBest(LevelBest result);
    void UpdateCoins();
    /// The finish steps the ball has reached (1 the first), 0 without a finish line.
    static int StepsReached(Vec3 ball);
    /// On the victory page the ball rolls on over the steps: the furthest counts.
    void FollowFinish();
    void CloseVictory();
    static bool BallPosition(Vec3& out);

    GameManager::GameState _phase = GameManager::GameState::MENU;
    int _scene = 0;
    std::string _daily;  ///< the date of the daily course in play; empty for a level
    double _runSeconds = 0.0;
    int _coinsBefore = 0;          ///< the balance as the last level ended, before its page paid
    long long _paidBefore = 0;     ///< what the goals had paid by then
    bool _newBestPending = false;  ///< the new best's coins still land
    int _coinsScene = 0;           ///< the scene of that best
    std::string _coinsDaily;       ///< its daily course's date, if it was one
    LevelBest _result;             ///< the won run's, its step growing while the ball rolls on
    LevelBest _bestBefore;         ///< the stored best as the run was won
    GhostTrack _recording;         ///< the run in play; capacity kept across runs
    GhostTrack _ghostTrack;        ///< the best run being replayed
    Ref<SceneObject> _ghost;
    LevelBest _storedBest;       ///< the level's best as its run started
    bool _ghostThisRun = false;  ///< a ghost started with the run
    Outcome _outcome;
};

}  // namespace sleigh

#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Clock.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"
#include "platform/core/ThreadBudget.h"
#include "platform/core/TimeState.h"
#include "platform/input/InputSnapshot.h"

namespace sleigh {

class AnalyticsSdk;
class AudioService;
class ContentLibrary;
class HapticsService;
class MeshLibrary;
class PhysicsSystem;
class Preferences;
class SocialSdk;
class RandomService;
class TypeRegistry;

struct EngineConfig {
    std::filesystem::path contentDir = SLEIGH_CONTENT_DIR;  ///< scenes, templates, audio
    std::filesystem::path dataDir;  ///< preferences and event logs; empty: a fresh temporary folder
    uint64_t seed = 1;              ///< seed of every random draw
    bool testMode = false;          ///< the authoring-editor mode
    /// Threads the engine's work may run on at once, the main one counted; 0 or 1 starts no thread.
    unsigned threads = ThreadBudget::Default();
    /// Bytes of unused course meshes kept for the next load of their course, for the render meshes and
    /// for the collision meshes each. Two courses in a row take 0.85-1.1 MB of collision meshes and about
    /// 0.4 MB of render meshes: four megabytes always keep the course just left (a retry) and the one
    /// prepared next. Keeping every course (some 11 MB and 5 MB for the dozen) saved only the reloads of
    /// a second round, which the mesh store in the data folder makes cheap, for 8 MB more at the peak.
    size_t keptCourseBytes = size_t{4} << 20;
    /// Real seconds for the pacing of saves; empty: the steady wall clock (tests give a manual one).
    std::function<double()> saveClock;
};

enum class LoadMode { Single, Additive };

/// The engine: scenes of objects, the frame loop, time, sequences and the services behind them.
/// One engine is current at a time (the most recently constructed live one).
///
/// One frame (RunFrame): clocks; pending scene loads and unloads; input snapshot; fixed steps
/// (PhysicsStep hooks, then each system's FixedStep) as many as fit, interpolated bodies at their simulated
/// pose during them and blended between the last two after them; FirstFrame then EveryFrame of every
/// active behaviour in hierarchy order; real-time sequences, delayed calls, frame sequences; systems'
/// LateFrame; the audio front's fades and listener; due destroys.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // --- frame loop -------------------------------------------------------------------------
    void RunFrame(double realSeconds);
    void RunFrames(int count, double realSeconds = TimeState::kFrameSeconds);
    /// One frame with the length the clock gives.
    void RunFrame(Clock& clock) { RunFrame(clock.NextFrameSeconds()); }
    /// The part of a fixed step that scaled time has run since the last step, 0..1 (0 without steps).
    float FixedStepFraction() const;

    TimeState time;
    Scheduler scheduler;
    InputSnapshot input;
    void SetInputSource(InputSource* source) { _input = source; }
    /// The game window was hidden (focus lost, minimised, paused) or shown again: saves what is unsaved
    /// before it hides, then tells the social SDK.
    void NotifyGameShown(bool shown);

    // --- services -----------------------------------------------------------------------------
    Preferences& Prefs() { return *_prefs; }
    RandomService& Random() { return *_random; }
    TypeRegistry& Registry() { return *_registry; }
    ContentLibrary& Content() { return *_content; }
    MeshLibrary& Meshes() { return *_meshes; }
    AudioService& Audio() { return *_audio; }
    HapticsService& Haptics() { return *_haptics; }
    AnalyticsSdk& Analytics() { return *_analytics; }
    SocialSdk& Social() { return *_social; }
    /// The physics world and the colliders registered with it.
    PhysicsSystem& Physics() { return *_physics; }
    const EngineConfig& Config() const { return _config; }
    bool TestMode() const { return _config.testMode; }

    void AddSystem(std::unique_ptr<EngineSystem> system) { _systems.push_back(std::move(system)); }
    template <class S>
    S* FindSystem() const {
        for (const auto& s : _systems)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    // --- scenes -------------------------------------------------------------------------------
    /// The build list: index 0 the main scene, 1..N the levels (paths relative to the content folder).
    void SetBuildList(std::vector<std::string> scenePaths) { _buildList = std::move(scenePaths); }
    const std::vector<std::string>& BuildList() const { return _buildList; }
    int SceneCountInBuild() const { return static_cast<int>(_buildList.size()); }
    /// Requests a load; it completes at the start of the next frame. A load that fails adds nothing, logs
    /// "scene load failed: " and the error (it names the file), keeps the failure and calls
    /// onSceneLoadFailed.
    void LoadScene(int buildIndex, LoadMode mode);
    /// Build index of a scene loaded from a file outside the build list.
    static constexpr int kOutsideBuild = -2;
    /// Requests a load of a scene file that is not in the build list (relative to the content folder, or
    /// absolute: a course made at run time); it completes as LoadScene does, as a scene of build index
    /// kOutsideBuild, and is read afresh at every load. A failure is kept with that index.
    void LoadSceneFile(std::string path, LoadMode mode);
    /// A build-list scene whose load failed.
    struct SceneLoadFailure {
        int buildIndex = -1;
        std::string error;  ///< names the file, the object and the field
    };
    /// The last load that failed in this engine, if any.
    const std::optional<SceneLoadFailure>& LastSceneLoadFailure() const { return _lastLoadFailure; }
    /// Called after each load that failed, at the start of the frame it would have completed in.
    CallbackList<> onSceneLoadFailed;
    /// Requests an unload of the first loaded scene with that build index; it proceeds next frame. With
    /// no such scene left to unload, an additive load of it still pending (the newest) is dropped
    /// instead, so a load and an unload in one frame cancel out.
    void UnloadSceneAsync(int buildIndex);
    /// Loads a build-list scene at once (start-up of tests and tools); hooks run as in a frame.
    Scene& LoadSceneNow(int buildIndex);
    /// Starts preparing a build-list scene on a worker thread (its file parsed, its track collision
    /// built), so that a later load of it finds both ready. Silent when anything fails; an index outside
    /// the build is ignored, and so is every call once a run has no level left to play.
    void PrepareScene(int buildIndex);
    /// How many more levels a run with a level budget will play (-1, the default: no limit); the run
    /// sets it as its levels end. At 0 the level loaded behind the last page is never played, and
    /// nothing is prepared after it.
    void SetLevelsToPlay(int levels) { _levelsToPlay = levels; }
    /// Lets the content library go of a build-list scene's parsed file (it is read again if the scene
    /// loads later); an index outside the build is ignored.
    void ReleaseScene(int buildIndex);
    /// A scene made in code, loaded at once.
    Scene& CreateScene(std::string name);
    /// Where new objects go: the first loaded scene (made on demand).
    Scene& ActiveScene();
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    Scene* FindScene(int buildIndex) const;
    /// The objects kept across scene loads.
    Scene& PersistentScene() { return *_persistent; }

    // --- objects ------------------------------------------------------------------------------
    /// A new empty, active object in the active scene (or under `parent`).
    SceneObject& CreateObject(std::string name, SceneNode* parent = nullptr);
    /// Destroys at the end of the frame.
    void Destroy(SceneObject& object);
    /// Destroys after `delaySeconds` of scaled time (at the end of the frame it falls due).
    void Destroy(SceneObject& object, float delaySeconds);
    /// Destroys now (authoring commands).
    void DestroyImmediate(SceneObject& object);
    void KeepAcrossLoads(SceneObject& object);

    /// The first active T in the loaded scenes, in hierarchy order.
    template <class T>
    T* FindFirstActive() const {
        for (const auto& scene : _scenes)
            for (const auto& root : scene->Roots())
                if (T* found = FindIn<T>(*root)) return found;
        return nullptr;
    }
    /// Every T in the loaded scenes, in hierarchy order.
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& scene : _scenes)
            for (const auto& root : scene->Roots()) root->GetComponentsInChildren(out, includeInactive);
    }
    /// The first object found by path "Root/Child" in the loaded scenes, or null.
    SceneObject* FindObject(std::string_view path) const;

    /// Calls a public operation by name (no arguments); errors are logged with the behaviour.
    void CallOperation(Behaviour& target, std::string_view operation);

    /// Runs `fn`; an error is logged with the behaviour and the operation and ends only that call.
    template <class F>
    bool Guard(const Behaviour& behaviour, std::string_view operation, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            LogFailure(behaviour, operation, e.what());
        } catch (...) {
            LogFailure(behaviour, operation, "unknown error");
        }
        return false;
    }

    // --- used by the object model and the loaders ---------------------------------------------
    void Reparent(SceneObject& child, SceneObject* newParent);
    /// Adds a built root object to a scene; with awaken, its hooks run as for a loaded scene.
    SceneObject& AdoptRoot(Scene& scene, std::unique_ptr<SceneObject> root, bool awaken);
    SceneObject& AdoptChild(SceneObject& parent, std::unique_ptr<SceneObject> child, bool awaken);
    /// Makes a built subtree live and runs Created/Enabled where it is active.
    void Awaken(SceneObject& root);
    void RefreshActivation(SceneObject& root);
    void OnBehaviourAdded(SceneObject& owner, Behaviour& behaviour);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    void MarkHierarchyChanged() {
        _hierarchyDirty = true;
        ++_sceneVersion;
    }
    /// Changes whenever what the scenes hold may have changed: objects or behaviours added or gone,
    /// parents, scenes, an object's activation or a behaviour's enabled flag (not poses or fields).
    uint64_t SceneVersion() const { return _sceneVersion; }
    /// Count of per-frame hook passes that rebuilt the behaviour list (for tests and benchmarks).
    long HierarchyRebuilds() const { return _rebuilds; }

private:
    struct PendingLoad {
        int buildIndex;
        LoadMode mode;
        std::string file;  ///< for kOutsideBuild
    };
    struct UpdateEntry {
        Behaviour* behaviour;
        ObjectIdentity identity;
    };

    template <class T>
    static T* FindIn(const SceneObject& object) {
        if (!object.ActiveInHierarchy()) return nullptr;
        if (T* t = object.GetComponent<T>()) return t;
        for (const auto& c : object.Children())
            if (T* found = FindIn<T>(*c)) return found;
        return nullptr;
    }

    void AdvanceClocks(double realSeconds);
    void CompleteSceneRequests();
    void RunFixedSteps();
    void RunBehaviourPass();
    void RunTimedWork();
    void RunDestroys();
    /// Brings the hook lists up to date: a full rebuild after a change of the hierarchy, or just the
    /// behaviours of root objects adopted since (a herd growing one deer at a time).
    void RefreshUpdateLists();
    void RebuildUpdateList();
    void AppendBehaviours(SceneObject& object);
    void InsertAdoptedRoots();
    /// Appends a subtree's hook entries to the lists, or inserts them before the entries of later scenes.
    void InsertBehaviours(SceneObject& root);
    /// Drops from the hook lists the behaviours found to have no hook of their own, and dead ones.
    void DropIdleHooks();
    void RunFirstFrames();
    void RunEveryFrames();
    void RunPhysicsSteps();
    /// One hook pass over `list`: the `runnable` entries while nothing changes, then, after a change made
    /// during the pass, every entry left that `runs` says may run. `call` runs an entry's hook; `idle`
    /// says whether the entry's behaviour has no such hook of its own.
    template <class Runs, class Call, class Idle>
    void RunHookPass(const std::vector<UpdateEntry>& list, const std::vector<uint32_t>& runnable, Runs runs,
                     Call call, Idle idle);
    /// The indices of the entries of `list` that run while nothing changes.
    template <class Runs>
    static void ListRunnable(const std::vector<UpdateEntry>& list, std::vector<uint32_t>& runnable,
                             Runs runs);
    /// The lists changed: what was found about them must be found again.
    void ForgetRunnable();
    Scene& InstantiateBuildScene(int buildIndex);
    Scene& InstantiateScene(const std::string& path, int buildIndex);
    void UnloadNow(Scene& scene);
    void DestroyNow(SceneObject& object);
    void KillSequencesOf(SceneObject& object);
    static void SetSceneOf(SceneObject& object, Scene* scene);
    static void MakeLive(SceneObject& object);
    void RunDestroyedHooks(SceneObject& object);
    void Deactivate(SceneObject& object);
    void Activate(SceneObject& object);
    void SetActiveRecursive(SceneObject& object, bool parentActive, std::vector<SceneObject*>& turnedOn,
                            std::vector<SceneObject*>& turnedOff);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    void LogFailure(const Behaviour& behaviour, std::string_view operation, std::string_view what);

    EngineConfig _config;
    Engine* _previous = nullptr;
    unsigned _previousThreads = 1;  ///< the budget before this engine set its own
    InputSource* _input = nullptr;
    std::unique_ptr<Preferences> _prefs;
    std::unique_ptr<RandomService> _random;
    std::unique_ptr<TypeRegistry> _registry;
    std::unique_ptr<ContentLibrary> _content;
    std::unique_ptr<MeshLibrary> _meshes;
    std::unique_ptr<AudioService> _audio;
    std::unique_ptr<HapticsService> _haptics;
    std::unique_ptr<AnalyticsSdk> _analytics;
    std::unique_ptr<SocialSdk> _social;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    PhysicsSystem* _physics = nullptr;  ///< owned by _systems
    std::vector<std::string> _buildList;
    int _levelsToPlay = -1;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _persistent = nullptr;
    std::vector<PendingLoad> _pendingLoads;
    std::optional<SceneLoadFailure> _lastLoadFailure;
    std::vector<Scene*> _pendingUnloads;
    // Behaviours in hierarchy order, rebuilt when the hierarchy changes: those still to get FirstFrame,
    // and those with an EveryFrame or a PhysicsStep of their own (unknown until the first call).
    std::vector<UpdateEntry> _startList;
    std::vector<UpdateEntry> _frameList;
    std::vector<UpdateEntry> _stepList;
    bool _idleHooksSeen = false;  ///< a base hook ran since the lists were last filtered
    // What the per-frame pass found at a scene version: the start list held nothing that could start,
    // and the frame list's entries that run (alive, started, active and enabled; none of that changes
    // without a new version or a new start). Steady frames then touch only what runs.
    static constexpr uint64_t kNoVersion = ~uint64_t{0};
    uint64_t _startListChecked = kNoVersion;
    uint64_t _runnableVersion = kNoVersion;
    long _firstFramesRun = 0;
    long _runnableStarts = 0;
    std::vector<uint32_t> _runnable;  ///< indices into _frameList
    uint64_t _stepRunnableVersion = kNoVersion;
    std::vector<uint32_t> _stepRunnable;  ///< indices into _stepList
    std::vector<SceneObject*> _destroyQueue;
    std::vector<SceneObject*> _dueDestroys;
    std::vector<ObjectIdentity> _dueIdentities;  ///< of _dueDestroys, taken before any of them goes
    bool _hierarchyDirty = true;
    /// Awakened roots adopted while the lists were otherwise current, in adoption order.
    std::vector<SceneObject*> _adoptedRoots;
    std::vector<UpdateEntry> _startScratch, _frameScratch, _stepScratch;
    long _rebuilds = 0;
    uint64_t _sceneVersion = 0;
    double _fixedAccumulator = 0.0;

    /// Reused lists of one activation change; a deque keeps them in place while hooks nest changes.
    struct ActivationScratch {
        std::vector<SceneObject*> turnedOn;
        std::vector<SceneObject*> turnedOff;
        std::vector<ObjectIdentity> ids;
    };
    std::deque<ActivationScratch> _activationScratch;
    size_t _activationDepth = 0;
};

}  // namespace sleigh

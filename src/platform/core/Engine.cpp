/*
 * Owns the engine's services and scenes and drives each frame: clocks, scene requests, input,
 * fixed steps, behaviour hooks, timed work, then destroys. Hooks run from flat lists of behaviours
 * kept in hierarchy order, which are rebuilt or extended at the start of a pass, not in the middle
 * of one. A scene version number, raised by changes, tells the passes when their cached lists of
 * runnable entries are stale. Scene loads, unloads and ordinary destroys are queued and carried
 * out at fixed points of the frame. Hooks may change the hierarchy under a running loop, so the
 * loops check object identities before touching what they hold.
 */
#include "platform/core/Engine.h"

#include <unistd.h>
#include <algorithm>

#include <cmath>
#include <functional>
#include <iterator>

#include "platform/audio/AudioService.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Preferences.h"
#include "platform/haptics/HapticsService.h"
#include "platform/math/RandomService.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/MeshLibrary.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/spline/TrackPrefetch.h"

namespace sleigh {
namespace {

// Returned by reference so that the constructor and destructor can assign through it; a
// function-local static is initialised on first use, whatever the order of other static objects.
Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

// The process id keeps running processes apart and the counter keeps engines of one process apart:
// the second call in process 812 gives "sleighride-812-2". A folder left behind by an earlier
// process with the same id is removed, so the run starts with no saved data. The folder itself is
// not created here.
std::filesystem::path FreshDataDir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("sleighride-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace

Engine::Engine(EngineConfig config) : _config(std::move(config)) {
    // Engines nest: the one current until now is remembered and becomes current again in the
    // destructor, so they must be destroyed in the reverse order of their making. This engine
    // becomes current before its services are built, so code they run can already reach it through
    // Current().
    _previous = CurrentEngine();
    CurrentEngine() = this;
    _previousThreads = ThreadBudget::Threads();
    ThreadBudget::Set(_config.threads);
    // Noted before the empty path is replaced, because afterwards a throwaway folder can't be told
    // from a configured one, and the mesh cache below depends on the difference.
    const bool throwawayData = _config.dataDir.empty();
    if (throwawayData) _config.dataDir = FreshDataDir();
    _prefs = std::make_unique<Preferences>(_config.dataDir / "prefs.json", _config.saveClock);
    _random = std::make_unique<RandomService>(_config.seed);
    _registry = std::make_unique<TypeRegistry>();
    _content = std::make_unique<ContentLibrary>(*this, _config.contentDir);
    _meshes = std::make_unique<MeshLibrary>(MeshLibrary::WithPrimitives());
    _meshes->SetIdleBudget(_config.keptCourseBytes);
    _audio = std::make_unique<AudioService>();
    _audio->LoadItems(_config.contentDir.string());
    _haptics = std::make_unique<HapticsService>();
    _analytics = std::make_unique<AnalyticsSdk>(_config.dataDir / "analytics.jsonl");
    _social = std::make_unique<SocialSdk>(_config.dataDir / "social.jsonl");
    auto physics = std::make_unique<PhysicsSystem>(*this);
    // A plain pointer for direct calls; ownership moves to the list of systems below, so _physics
    // is valid until _systems is cleared.
    _physics = physics.get();
    _physics->World().TriangleMeshes().SetIdleBudget(_config.keptCourseBytes);
    // Built collision meshes are kept for later starts, unless the data folder is a throwaway one.
    if (!throwawayData) _physics->World().TriangleMeshes().KeepBuiltMeshesIn(_config.dataDir / "meshes");
    AddSystem(std::move(physics));
    // The persistent scene is created first and therefore comes first in hierarchy order, ahead of
    // loaded scenes. A Single load passes over it.
    auto persistent = std::make_unique<Scene>("KeptAcrossLoads", -1);
    _persistent = persistent.get();
    _scenes.push_back(std::move(persistent));
}

Engine::~Engine() {
    _content->StopPrefetch();  // its jobs write into the physics system's mesh cache
    scheduler.KillAll();
    // Tear down scenes without hooks: the run is over.
    while (!_scenes.empty()) {
        // The roots go while their Scene still exists, so an object's destructor can still follow
        // its scene pointer. Scenes are taken from the back, which leaves the persistent one until
        // last.
        _scenes.back()->_roots.clear();
        _scenes.pop_back();
    }
    // Systems go after the scene objects, so physics is still there while the objects are being
    // destroyed.
    _systems.clear();
    CurrentEngine() = _previous;
    // An engine made inside a running one (an authoring run) leaves the running one's budget as it was.
    if (_previous) ThreadBudget::Set(_previousThreads);
}

Engine& Engine::Current() {
    if (!CurrentEngine()) throw std::logic_error("no engine is running");
    return *CurrentEngine();
}

bool Engine::HasCurrent() { return CurrentEngine() != nullptr; }

// --- frame loop -----------------------------------------------------------------------------

void Engine::RunFrames(int count, double realSeconds) {
    for (int i = 0; i < count; ++i) RunFrame(realSeconds);
}

// The order matters. Clocks come first because the later stages read them, and requested scenes
// appear before the frame's input and hooks. Fixed steps leave a remainder, from which the
// fraction for the interpolated poses is taken before EveryFrame runs. Queued destroys wait until
// the systems have had LateFrame, so an object passed to Destroy during the hooks remains in place
// for the rest of that work.
void Engine::RunFrame(double realSeconds) {
    AdvanceClocks(realSeconds);
    CompleteSceneRequests();
    if (_input) _input->Poll(time.frameCount, input);
    _physics->ShowSimulatedPoses();
    RunFixedSteps();
    _physics->ShowInterpolatedPoses(FixedStepFraction());
    RunBehaviourPass();
    RunTimedWork();
    _social->DeliverPending();
    for (auto& system : _systems) system->LateFrame();
    _audio->EndFrame(time.realtimeSinceStartup);
    RunDestroys();
    _prefs->EndFrame();
}

void Engine::NotifyGameShown(bool shown) {
    // Preferences are written out as soon as the game is hidden, before the social service is
    // told, rather than waiting for a later frame.
    if (!shown) _prefs->Flush();
    _social->NotifyGameShown(shown);
}

void Engine::AdvanceClocks(double realSeconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
    // with negative values.
    if (!(realSeconds >= 0.0)) realSeconds = 0.0;
    ++time.frameCount;
    time.realtimeSinceStartup += realSeconds;
    // A long frame is cut to kMaxFrameSeconds for the game clocks, while realtimeSinceStartup
    // above takes the full length. After a stall the two therefore differ, and work timed by real
    // time may come due when scaled work does not.
    time.unscaledDeltaTime = static_cast<float>(std::min(realSeconds, double(TimeState::kMaxFrameSeconds)));
    time.unscaledTime += time.unscaledDeltaTime;
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    time.time += time.deltaTime;
}

// Spends the frame's scaled time in steps of fixedDeltaTime and carries the rest over. With 0.02 s
// steps and an empty accumulator, a 0.05 s frame runs two steps and keeps 0.01 s; the next 0.05 s
// frame starts from 0.06 s and runs three. With timeScale at 0 nothing is added.
void Engine::RunFixedSteps() {
    const float frameDelta = time.deltaTime;
    _fixedAccumulator += frameDelta;
    // A step length of zero or less would keep the loop below from using up any time, so stepping
    // is off and no debt is saved for when it is turned on again.
    if (time.fixedDeltaTime <= 0.0f) {
        _fixedAccumulator = 0.0;
        return;
    }
    int steps = 0;
    // A small tolerance keeps 0.02 s steps from drifting out of phase with 1/50 s frames.
    while (_fixedAccumulator + 1e-7 >= time.fixedDeltaTime && steps < TimeState::kMaxStepsPerFrame) {
        _fixedAccumulator -= time.fixedDeltaTime;
        ++steps;
        const float step = time.fixedDeltaTime;
        time.inFixedStep = true;
        // Code run inside a step reads the step's length from deltaTime; the frame's own value is
        // put back after the systems have stepped.
        time.deltaTime = step;
        // Repeated for each step, because hooks of the previous step may have created or moved
        // objects.
        RefreshUpdateLists();
        if (_idleHooksSeen) DropIdleHooks();
        RunPhysicsSteps();
        for (auto& system : _systems) system->FixedStep(step);
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }
    // At the step limit, the backlog is cut to one step at most. Otherwise slow frames would add
    // up time that later frames could never catch up with.
    if (steps == TimeState::kMaxStepsPerFrame)
        _fixedAccumulator = std::min(_fixedAccumulator, double(time.fixedDeltaTime));
}

void Engine::RunPhysicsSteps() {
    // Having had FirstFrame is not asked for here, unlike in RunEveryFrames: the fixed steps come
    // before the behaviour pass, so a new behaviour can get PhysicsStep first.
    const auto runs = [](const UpdateEntry& e) {
        return e.identity.Alive() && e.behaviour->IsActiveAndEnabled();
    };
    // The runnable indices hold for one scene version, so several steps in a frame can share them
    // while nothing changes.
    if (_stepRunnableVersion != _sceneVersion) {
        ListRunnable(_stepList, _stepRunnable, runs);
        _stepRunnableVersion = _sceneVersion;
    }
    RunHookPass(
        _stepList, _stepRunnable, runs,
        [this](const UpdateEntry& e) {
            Guard(*e.behaviour, "PhysicsStep", [&] { e.behaviour->PhysicsStep(); });
        },
        [](const UpdateEntry& e) { return e.behaviour->_noPhysicsStep; });
}

// Calls one hook over a list in two phases. The first follows the indices known to be runnable;
// the second starts after a hook has changed the scene and puts each remaining entry to `runs`.
// With 5 entries and runnable {0, 2, 4}, a change made by entry 2 sets `from` to 3, so entries 3
// and 4 are both tested, and 3 runs if it was just woken. Entry 1, already passed, waits for the
// next pass.
template <class Runs, class Call, class Idle>
void Engine::RunHookPass(const std::vector<UpdateEntry>& list, const std::vector<uint32_t>& runnable,
                         Runs runs, Call call, Idle idle) {
    // The length is fixed up front so that entries added during the pass would not be called in
    // it; the second loop also checks the current size in case the list became shorter.
    const size_t count = list.size();
    const uint64_t version = _sceneVersion;
    // While nothing changes, the entries that run are the ones listed (each known to pass `runs`); after
    // a change, every entry left is asked again.
    size_t from = count;
    for (const uint32_t i : runnable) {
        // Copied, so the entry stays valid even if the hook changes the list it came from.
        const UpdateEntry e = list[i];
        call(e);
        if (_sceneVersion != version) {
            // The scene changed, so the hook may have destroyed its own behaviour; the identity
            // must be checked before `idle` reads from it.
            if (e.identity.Alive() && idle(e)) _idleHooksSeen = true;
            from = i + 1;
            break;
        }
        if (idle(e)) _idleHooksSeen = true;
    }
    for (size_t i = from; i < count && i < list.size(); ++i) {
        const UpdateEntry e = list[i];
        if (!runs(e)) continue;
        call(e);
        if (e.identity.Alive() && idle(e)) _idleHooksSeen = true;
    }
}

// Stores positions, not entries, so the result is worthless once the list is edited. Code that
// edits a list calls ForgetRunnable for that reason.
template <class Runs>
void Engine::ListRunnable(const std::vector<UpdateEntry>& list, std::vector<uint32_t>& runnable, Runs runs) {
    runnable.clear();
    for (size_t i = 0; i < list.size(); ++i)
        if (runs(list[i])) runnable.push_back(static_cast<uint32_t>(i));
}

// How far the time left over reaches into the next step: 0.01 s left of a 0.02 s step gives 0.5.
// The loop's tolerance can leave the accumulator slightly below zero, which the clamp turns into
// 0.
float Engine::FixedStepFraction() const {
    if (time.fixedDeltaTime <= 0.0f) return 0.0f;
    return std::clamp(static_cast<float>(_fixedAccumulator / time.fixedDeltaTime), 0.0f, 1.0f);
}

void Engine::RunBehaviourPass() {
    RefreshUpdateLists();
    // Behaviours whose base hook was seen to run are removed between passes, since removing them
    // inside one would shift the indices in use.
    if (_idleHooksSeen) DropIdleHooks();
    RunFirstFrames();
    RunEveryFrames();
}

void Engine::RunFirstFrames() {
    // What is left waiting is inactive or disabled; until the scenes change none of it can start.
    if (_startList.empty() || _startListChecked == _sceneVersion) return;
    const uint64_t version = _sceneVersion;
    // Snapshot lengths: behaviours created during the pass start next frame.
    const size_t starting = _startList.size();
    for (size_t i = 0; i < starting && i < _startList.size(); ++i) {
        const UpdateEntry e = _startList[i];
        if (!e.identity.Alive() || e.behaviour->_started || !e.behaviour->IsActiveAndEnabled()) continue;
        // Set before the call, so that the entry counts as started even if the hook leads back
        // here, and FirstFrame runs once.
        e.behaviour->_started = true;
        // Starting does not raise the scene version, yet it makes a behaviour eligible for
        // EveryFrame; this counter tells RunEveryFrames to list its entries again.
        ++_firstFramesRun;
        Guard(*e.behaviour, "FirstFrame", [&] { e.behaviour->FirstFrame(); });
    }
    // Entries that were inactive or disabled stay listed and are tried again once the scene
    // version moves on.
    std::erase_if(_startList,
                  [](const UpdateEntry& e) { return !e.identity.Alive() || e.behaviour->_started; });
    // A change made by a FirstFrame may have woken an entry the loop had already passed.
    _startListChecked = _sceneVersion == version ? version : kNoVersion;
}

void Engine::RunEveryFrames() {
    const auto runs = [](const UpdateEntry& e) {
        return e.identity.Alive() && e.behaviour->_started && e.behaviour->IsActiveAndEnabled();
    };
    // Two things can make an entry runnable, a scene change or a FirstFrame, so both numbers must
    // match before the cached indices are reused.
    if (_runnableVersion != _sceneVersion || _runnableStarts != _firstFramesRun) {
        ListRunnable(_frameList, _runnable, runs);
        _runnableVersion = _sceneVersion;
        _runnableStarts = _firstFramesRun;
    }
    RunHookPass(
        _frameList, _runnable, runs,
        [this](const UpdateEntry& e) {
            Guard(*e.behaviour, "EveryFrame", [&] { e.behaviour->EveryFrame(); });
        },
        [](const UpdateEntry& e) { return e.behaviour->_noEveryFrame; });
}

// Runs after EveryFrame. Real-time work is given the uncapped wall time and so goes on at a
// timeScale of 0, while delayed calls and frame sequences are given scaled time.
void Engine::RunTimedWork() {
    scheduler.RunRealTime(time.realtimeSinceStartup, time.frameCount);
    scheduler.RunDelayedCalls(time.time);
    scheduler.RunFrameSequences(time.time, time.frameCount);
}

// Adds the delayed destroys now due to those queued by Destroy, then works in rounds until no more
// are asked for. A Destroyed hook that keeps requesting new destroys would keep this loop going.
void Engine::RunDestroys() {
    scheduler.TakeDueDestroys(time.time, _destroyQueue);
    while (!_destroyQueue.empty()) {
        _dueDestroys.swap(_destroyQueue);
        _destroyQueue.clear();
        // Destroy hooks may request more destroys; those run in the next round of this loop.
        _dueIdentities.clear();
        // All identities are taken before the first destroy of the round. If a parent and its
        // child are both queued, destroying the parent frees the child too, and the saved identity
        // then shows that the child's pointer must not be used.
        for (SceneObject* o : _dueDestroys) _dueIdentities.push_back(o->Identity());
        for (size_t i = 0; i < _dueDestroys.size(); ++i)
            if (_dueIdentities[i].Alive()) DestroyNow(*_dueDestroys[i]);
        _dueDestroys.clear();
    }
}

// A full rebuild covers adopted roots as well, so the cheaper insertion is used when they are the
// sole change.
void Engine::RefreshUpdateLists() {
    if (_hierarchyDirty) {
        RebuildUpdateList();
    } else if (!_adoptedRoots.empty()) {
        InsertAdoptedRoots();
    }
}

void Engine::RebuildUpdateList() {
    _adoptedRoots.clear();
    _startList.clear();
    _frameList.clear();
    _stepList.clear();
    for (const auto& scene : _scenes)
        for (const auto& root : scene->Roots()) AppendBehaviours(*root);
    _hierarchyDirty = false;
    // AppendBehaviours leaves out hooks already known to be idle, so there is nothing for
    // DropIdleHooks to do after a rebuild.
    _idleHooksSeen = false;
    ForgetRunnable();
    ++_rebuilds;
}

// Visits an object's own behaviours before its children, which is what sets the hook order. A new
// behaviour enters all three lists; it leaves the frame or step list after the base version of
// that hook has run once and noted itself.
void Engine::AppendBehaviours(SceneObject& object) {
    for (const auto& b : object._behaviours) {
        const UpdateEntry entry{b.get(), b->Identity()};
        if (!b->_started) _startList.push_back(entry);
        if (!b->_noEveryFrame) _frameList.push_back(entry);
        if (!b->_noPhysicsStep) _stepList.push_back(entry);
    }
    for (const auto& c : object._children) AppendBehaviours(*c);
}

void Engine::InsertAdoptedRoots() {
    // Every other change since the lists were made would have asked for a rebuild: the adopted roots are
    // still where they were put, at the end of their scenes' roots, and every listed behaviour is alive.
    for (SceneObject* root : _adoptedRoots) InsertBehaviours(*root);
    _adoptedRoots.clear();
}

void Engine::InsertBehaviours(SceneObject& root) {
    const auto sceneOrder = [this](const Scene* scene) {
        for (size_t i = 0; i < _scenes.size(); ++i)
            if (_scenes[i].get() == scene) return i;
        return _scenes.size();
    };
    // Places a new subtree without walking the whole hierarchy. With three scenes and a root added
    // to the second, `order` is 1 and `last` is false, so the insertion point moves back from the
    // end past the entries of the third scene. For the last scene the entries are simply appended.
    const size_t order = sceneOrder(root._scene);
    const bool last = order + 1 >= _scenes.size();
    // In hierarchy order the subtree comes after everything of its own and earlier scenes.
    const auto insert = [&](std::vector<UpdateEntry>& list, std::vector<UpdateEntry>& added) {
        if (added.empty()) return;
        auto at = list.end();
        if (!last) {
            while (at != list.begin() && sceneOrder(std::prev(at)->behaviour->Owner().GetScene()) > order)
                --at;
        }
        list.insert(at, added.begin(), added.end());
        // The scratch lists must be empty between calls, because the swap below makes them the
        // target of AppendBehaviours and leftovers would be listed twice.
        added.clear();
    };
    // AppendBehaviours writes to the member lists, so these are swapped with the empty scratch
    // lists while it collects the subtree, then swapped back before the insertion.
    std::swap(_startList, _startScratch);
    std::swap(_frameList, _frameScratch);
    std::swap(_stepList, _stepScratch);
    AppendBehaviours(root);
    std::swap(_startList, _startScratch);
    std::swap(_frameList, _frameScratch);
    std::swap(_stepList, _stepScratch);
    insert(_startList, _startScratch);
    insert(_frameList, _frameScratch);
    insert(_stepList, _stepScratch);
    ForgetRunnable();
}

void Engine::DropIdleHooks() {
    const auto idleEveryFrame = [](const UpdateEntry& e) {
        return !e.identity.Alive() || e.behaviour->_noEveryFrame;
    };
    const auto idlePhysicsStep = [](const UpdateEntry& e) {
        return !e.identity.Alive() || e.behaviour->_noPhysicsStep;
    };
    std::erase_if(_frameList, idleEveryFrame);
    std::erase_if(_stepList, idlePhysicsStep);
    _idleHooksSeen = false;
    ForgetRunnable();
}

// Must follow each edit of the lists: the scene version may be unchanged while the stored indices
// already point at other entries.
void Engine::ForgetRunnable() {
    _startListChecked = kNoVersion;
    _runnableVersion = kNoVersion;
    _stepRunnableVersion = kNoVersion;
}

// --- scenes ---------------------------------------------------------------------------------

void Engine::LoadScene(int buildIndex, LoadMode mode) { _pendingLoads.push_back({buildIndex, mode, {}}); }

void Engine::LoadSceneFile(std::string path, LoadMode mode) {
    _pendingLoads.push_back({kOutsideBuild, mode, std::move(path)});
}

// Marks the first loaded copy that is not yet on its way out, so two calls for the same index
// unload two copies. The scene stays in place until CompleteSceneRequests.
void Engine::UnloadSceneAsync(int buildIndex) {
    for (const auto& scene : _scenes) {
        if (scene->BuildIndex() == buildIndex && !scene->_unloading) {
            scene->_unloading = true;
            _pendingUnloads.push_back(scene.get());
            return;
        }
    }
    // A copy asked for in this frame has not appeared yet: unloading it means not loading it.
    for (auto it = _pendingLoads.rbegin(); it != _pendingLoads.rend(); ++it) {
        if (it->buildIndex == buildIndex && it->mode == LoadMode::Additive) {
            // A reverse iterator's base() is one past its element, so it is advanced first to
            // erase the element itself.
            _pendingLoads.erase(std::next(it).base());
            return;
        }
    }
    Log::Warning("unload of scene " + std::to_string(buildIndex) + " ignored: it is not loaded");
}

void Engine::CompleteSceneRequests() {
    std::vector<Scene*> unloads;
    // Both queues are swapped out before use, so requests made by hooks during this work wait for
    // the next frame instead of changing a list being walked.
    unloads.swap(_pendingUnloads);
    for (Scene* scene : unloads) UnloadNow(*scene);
    std::vector<PendingLoad> loads;
    loads.swap(_pendingLoads);
    for (const PendingLoad& load : loads) {
        if (load.mode == LoadMode::Single) {
            // Gathered first because UnloadNow erases from _scenes. The old scenes go before the
            // new one is built, so they are gone even when the load then fails.
            std::vector<Scene*> old;
            for (const auto& s : _scenes)
                if (s.get() != _persistent) old.push_back(s.get());
            for (Scene* s : old) UnloadNow(*s);
        }
        try {
            if (load.buildIndex == kOutsideBuild)
                InstantiateScene(load.file, kOutsideBuild);
            else
                InstantiateBuildScene(load.buildIndex);
        } catch (const std::exception& e) {
            Log::Error(std::string("scene load failed: ") + e.what());
            // Stored before the callbacks run, so that they can read which load failed and why.
            // The loop then goes on with the other requests.
            _lastLoadFailure = SceneLoadFailure{load.buildIndex, e.what()};
            onSceneLoadFailed.Call();
        }
    }
}

// Loads at once instead of queueing; a failure is thrown to the caller and is neither recorded nor
// announced through onSceneLoadFailed.
Scene& Engine::LoadSceneNow(int buildIndex) { return InstantiateBuildScene(buildIndex); }

// Does nothing for an index outside the build or while _levelsToPlay is 0. The job gets its own
// copy of the path but refers to the content library and mesh cache directly, so both must outlive
// it.
void Engine::PrepareScene(int buildIndex) {
    if (_levelsToPlay == 0 || buildIndex < 0 || buildIndex >= SceneCountInBuild()) return;
    const std::string& path = _buildList[static_cast<size_t>(buildIndex)];
    TriangleMeshCache& meshes = _physics->World().TriangleMeshes();
    _content->Prefetch(
        path, [path, &meshes, &content = *_content](const nlohmann::json& scene, const WorkerThread& worker) {
            TrackPrefetch::Prepare(scene, path, content, meshes, worker);
        });
}

void Engine::ReleaseScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) return;
    _content->Release(_buildList[static_cast<size_t>(buildIndex)]);
}

Scene& Engine::InstantiateBuildScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuild())
        throw IndexOutOfRange("scene " + std::to_string(buildIndex) + " of a build of " +
                              std::to_string(SceneCountInBuild()));
    return InstantiateScene(_buildList[static_cast<size_t>(buildIndex)], buildIndex);
}

Scene& Engine::InstantiateScene(const std::string& path, int buildIndex) {
    auto scene = std::make_unique<Scene>(std::filesystem::path(path).stem().string(), buildIndex);
    Scene& ref = *scene;
    // Build everything first, then add it and run the hooks, so a broken file adds nothing.
    std::vector<std::unique_ptr<SceneObject>> roots;
    try {
        roots = _content->BuildScene(path);
    } catch (...) {
        if (buildIndex == kOutsideBuild) _content->Release(path);
        throw;
    }
    // A file made at run time may be made again: the next load reads it afresh.
    if (buildIndex == kOutsideBuild) _content->Release(path);
    _scenes.push_back(std::move(scene));
    MarkHierarchyChanged();
    // All roots are placed before any is awakened, so a Created hook in the first root can already
    // find objects of the last.
    std::vector<SceneObject*> added;
    for (auto& root : roots) added.push_back(&AdoptRoot(ref, std::move(root), false));
    for (SceneObject* root : added) Awaken(*root);
    return ref;
}

void Engine::UnloadNow(Scene& scene) {
    // Hooks run over the whole scene before any of it is freed, so a Destroyed hook can still
    // reach the scene's other objects.
    for (const auto& root : scene.Roots()) RunDestroyedHooks(*root);
    for (const auto& root : scene.Roots()) scheduler.KillAllOf(root->Identity());
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != _scenes.end()) {
        // The scene leaves the list before its objects are freed, so a search made from a
        // destructor no longer finds it, while the Scene itself lives until its roots are gone.
        std::unique_ptr<Scene> doomed = std::move(*it);
        _scenes.erase(it);
        doomed->_roots.clear();
    }
    std::erase(_pendingUnloads, &scene);
    MarkHierarchyChanged();
}

Scene& Engine::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), -1));
    MarkHierarchyChanged();
    return *_scenes.back();
}

// The earliest scene in the list that is neither persistent nor waiting to unload; when none is
// left, an empty one is made so that new objects have somewhere to go.
Scene& Engine::ActiveScene() {
    for (const auto& s : _scenes)
        if (s.get() != _persistent && !s->_unloading) return *s;
    return CreateScene("Untitled");
}

Scene* Engine::FindScene(int buildIndex) const {
    for (const auto& s : _scenes)
        if (s->BuildIndex() == buildIndex && s.get() != _persistent) return s.get();
    return nullptr;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : _roots)
        if (r->name == name) return r.get();
    return nullptr;
}

// Resolves names from a root downwards: "Track/Left/Post" looks for root Track, then child Left,
// then child Post. At each level the first match is followed without going back to a later one of
// the same name; if the path breaks off, the next scene is tried. Inactive objects are found too.
SceneObject* Engine::FindObject(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& scene : _scenes) {
        SceneObject* node = scene->FindRoot(first);
        if (!node) continue;
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        while (node && !rest.empty()) {
            const size_t next = rest.find('/');
            const std::string_view part = rest.substr(0, next);
            SceneObject* found = nullptr;
            for (const auto& c : node->Children())
                if (c->name == part) {
                    found = c.get();
                    break;
                }
            node = found;
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        }
        if (node) return node;
    }
    return nullptr;
}

// --- objects --------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneNode* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    if (parent) return AdoptChild(parent->Owner(), std::move(object), true);
    return AdoptRoot(ActiveScene(), std::move(object), true);
}

void Engine::SetSceneOf(SceneObject& object, Scene* scene) {
    object._scene = scene;
    for (auto& c : object._children) SetSceneOf(*c, scene);
}

// Until an object is live, SetActive just stores its flag and activation treats it as off. This
// keeps hooks from running in a tree still being built.
void Engine::MakeLive(SceneObject& object) {
    object._live = true;
    for (auto& c : object._children) MakeLive(*c);
}

SceneObject& Engine::AdoptRoot(Scene& scene, std::unique_ptr<SceneObject> root, bool awaken) {
    SceneObject& ref = *root;
    SetSceneOf(ref, &scene);
    ref._parent = nullptr;
    scene._roots.push_back(std::move(root));
    // The lists are left alone here and extended at the next refresh, because this may be called
    // from a hook in the middle of a pass. The version is raised so that the running pass tests
    // its remaining entries again.
    if (awaken && !_hierarchyDirty) {
        // The common growth of a running scene: its hook entries can be added without a rebuild.
        _adoptedRoots.push_back(&ref);
        ++_sceneVersion;
    } else {
        MarkHierarchyChanged();
    }
    ref.Node().SetLocalPosition(ref.Node().LocalPosition());  // world cache follows the new place
    if (awaken) Awaken(ref);
    return ref;
}

SceneObject& Engine::AdoptChild(SceneObject& parent, std::unique_ptr<SceneObject> child, bool awaken) {
    SceneObject& ref = *child;
    SetSceneOf(ref, parent._scene);
    ref._parent = &parent;
    parent._children.push_back(std::move(child));
    // A child's hooks belong in the middle of the order, after its earlier siblings, so the append
    // used for new roots doesn't fit and a rebuild is asked for.
    MarkHierarchyChanged();
    ref.Node().SetLocalPosition(ref.Node().LocalPosition());
    if (awaken) Awaken(ref);
    return ref;
}

void Engine::Awaken(SceneObject& root) {
    MakeLive(root);
    RefreshActivation(root);
}

// Takes the object out of its parent's or scene's list and hands ownership to the caller, who must
// place or destroy it. Its parent and scene pointers keep their old values, which Reparent relies
// on to find the scene.
std::unique_ptr<SceneObject> Engine::Release(SceneObject& object) {
    std::vector<std::unique_ptr<SceneObject>>& siblings =
        object._parent ? object._parent->_children : object._scene->_roots;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings.end())
        throw std::logic_error("object " + object.name + " is not where its parent says");
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    MarkHierarchyChanged();
    return owned;
}

void Engine::Reparent(SceneObject& child, SceneObject* newParent) {
    std::unique_ptr<SceneObject> owned = Release(child);
    if (newParent) {
        AdoptChild(*newParent, std::move(owned), false);
    } else {
        Scene& scene = child._scene ? *child._scene : ActiveScene();
        AdoptRoot(scene, std::move(owned), false);
    }
    // The new parent may be active where the old one was not, or the reverse; hooks run just for
    // objects whose state really changes.
    if (child._live) RefreshActivation(child);
}

void Engine::KeepAcrossLoads(SceneObject& object) {
    // Scenes own whole trees, so a child must become a root before it can move to the persistent
    // scene. No activation refresh follows the move, since a root's state does not depend on its
    // scene.
    if (object._parent) object.Node().SetParent(nullptr, true);
    if (object._scene == _persistent) return;
    std::unique_ptr<SceneObject> owned = Release(object);
    AdoptRoot(*_persistent, std::move(owned), false);
}

void Engine::Destroy(SceneObject& object) {
    // The flag keeps an object from being queued twice; later requests have no effect.
    if (object._destroyRequested) return;
    object._destroyRequested = true;
    _destroyQueue.push_back(&object);
}

// The delay is counted in scaled time, so it stretches with timeScale. Zero or a negative delay
// means the next RunDestroys.
void Engine::Destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    scheduler.DelayDestroy(object, time.time + delaySeconds);
}

void Engine::DestroyImmediate(SceneObject& object) { DestroyNow(object); }

void Engine::RunDestroyedHooks(SceneObject& object) {
    // Every behaviour of the object is switched off and its frame sequences ended before the first
    // Destroyed hook runs.
    for (const auto& b : object._behaviours) {
        if (b->_on) {
            b->_on = false;
            scheduler.KillFrameSequencesOf(b->Identity());
        }
    }
    for (const auto& b : object._behaviours) {
        if (!b->_created) continue;
        // Cleared before the call, so a hook that destroys the same object again does not get a
        // second Destroyed.
        b->_created = false;
        Guard(*b, "Destroyed", [&] { b->Destroyed(); });
    }
    // Walked by index with the size read each time, as hooks may add or remove children.
    for (size_t i = 0; i < object._children.size(); ++i) RunDestroyedHooks(*object._children[i]);
}

void Engine::KillSequencesOf(SceneObject& object) {
    scheduler.KillAllOf(object.Identity());
    for (auto& c : object._children) KillSequencesOf(*c);
}

void Engine::DestroyNow(SceneObject& object) {
    const ObjectIdentity id = object.Identity();
    RunDestroyedHooks(object);
    if (!id.Alive()) return;  // a hook destroyed it already
    // Done after the hooks, so that sequences they started end as well.
    KillSequencesOf(object);
    std::unique_ptr<SceneObject> owned = Release(object);
    owned.reset();
}

// --- activation -----------------------------------------------------------------------------

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_live) Engine::Current().RefreshActivation(*this);
}

void Engine::SetActiveRecursive(SceneObject& object, bool parentActive, std::vector<SceneObject*>& turnedOn,
                                std::vector<SceneObject*>& turnedOff) {
    // An object is active when its parent is, its own flag is set and it is live: a child with its
    // flag set under an inactive parent counts as off. No hook runs during this walk, so the tree
    // can't change under it; changed objects are collected for the caller.
    const bool now = parentActive && object._activeSelf && object._live;
    if (now != object._activeInHierarchy) {
        object._activeInHierarchy = now;
        ++_sceneVersion;
        (now ? turnedOn : turnedOff).push_back(&object);
    }
    for (auto& c : object._children) SetActiveRecursive(*c, now, turnedOn, turnedOff);
}

void Engine::RefreshActivation(SceneObject& root) {
    // Hooks run from here may call SetActive and lead back in, so each nesting depth uses its own
    // buffers, kept for reuse.
    if (_activationDepth == _activationScratch.size()) _activationScratch.emplace_back();
    ActivationScratch& scratch = _activationScratch[_activationDepth];
    ++_activationDepth;
    scratch.turnedOn.clear();
    scratch.turnedOff.clear();
    const bool parentActive = root._parent ? root._parent->_activeInHierarchy : true;
    SetActiveRecursive(root, parentActive, scratch.turnedOn, scratch.turnedOff);
    scratch.ids.clear();
    for (SceneObject* o : scratch.turnedOff) scratch.ids.push_back(o->Identity());
    for (size_t i = 0; i < scratch.turnedOff.size(); ++i)
        if (scratch.ids[i].Alive()) Deactivate(*scratch.turnedOff[i]);
    scratch.ids.clear();
    for (SceneObject* o : scratch.turnedOn) scratch.ids.push_back(o->Identity());
    // An earlier hook may have destroyed a listed object or switched it off again, so both are
    // checked just before activation.
    for (size_t i = 0; i < scratch.turnedOn.size(); ++i)
        if (scratch.ids[i].Alive() && scratch.turnedOn[i]->_activeInHierarchy) Activate(*scratch.turnedOn[i]);
    --_activationDepth;
}

void Engine::Activate(SceneObject& object) {
    // Walked by index because Created may add behaviours to this object. Those get their hooks in
    // OnBehaviourAdded, and the _created and _on flags keep this loop from repeating them. Each
    // behaviour gets Created and then Enabled before the next one's turn; a disabled one gets
    // Created alone.
    for (size_t i = 0; i < object._behaviours.size(); ++i) {
        Behaviour& b = *object._behaviours[i];
        if (!object._activeInHierarchy) return;  // a hook deactivated it again
        if (!b._created) {
            b._created = true;
            Guard(b, "Created", [&] { b.Created(); });
        }
        if (b._enabled && !b._on && object._activeInHierarchy) {
            b._on = true;
            Guard(b, "Enabled", [&] { b.Enabled(); });
        }
    }
}

void Engine::Deactivate(SceneObject& object) {
    for (const auto& b : object._behaviours) {
        if (!b->_on) continue;
        b->_on = false;
        scheduler.KillFrameSequencesOf(b->Identity());
    }
}

void Engine::OnBehaviourAdded(SceneObject& owner, Behaviour& behaviour) {
    MarkHierarchyChanged();
    // On an inactive object the hooks wait for Activate.
    if (!owner._activeInHierarchy) return;
    if (!behaviour._created) {
        behaviour._created = true;
        Guard(behaviour, "Created", [&] { behaviour.Created(); });
    }
    if (behaviour._enabled && !behaviour._on && owner._activeInHierarchy) {
        behaviour._on = true;
        Guard(behaviour, "Enabled", [&] { behaviour.Enabled(); });
    }
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    ++_sceneVersion;
    if (!b._owner->_activeInHierarchy) return;
    if (b._enabled && !b._on) {
        b._on = true;
        Guard(b, "Enabled", [&] { b.Enabled(); });
    } else if (!b._enabled && b._on) {
        // Lets Enabled run again next time. Frame sequences are not ended here, unlike in
        // Deactivate.
        b._on = false;
    }
}

void Engine::CallOperation(Behaviour& target, std::string_view operation) {
    // Runs with no arguments, so of overloads sharing the name the one without parameters is
    // chosen.
    Guard(target, operation, [&] { _registry->Call(target, operation, nullptr); });
}

void Engine::LogFailure(const Behaviour& behaviour, std::string_view operation, std::string_view what) {
    Log::Error(behaviour.LogName() + "." + std::string(operation) + ": " + std::string(what));
}

}  // namespace sleigh

// The herd's formation pass for herds of 10 to 10,000 deer on a trail that covers them (its cost per deer
// should stay flat), and the heap allocations of one gate pass with every step of the herd sequence it
// starts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "course/MultiplierObject.h"
#include "feedback/VibrationManager.h"
#include "game/GameTypes.h"
#include "herd/PlayerSanta.h"
#include "herd/PositionTracking.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sleigh {
namespace {

/// The player template with its body made kinematic and the recorder switched off: the trail is laid by
/// hand, long enough for the whole herd, so every pass completes.
constexpr float kTrailStep = 38.0f / 60.0f;  ///< the ball's usual speed, one point per frame
struct HerdScene {
    HerdScene() {
        RegisterGameTypes(engine.Registry());
        player = &engine.Content().Instantiate(engine.Content().Template("templates/player.json"),
                                               Vec3::Zero(), Quat::Identity());
        player->GetComponent<Rigidbody>()->SetKinematic(true);
        santa = player->GetComponent<PlayerSanta>();
        trail = player->GetComponent<PositionTracking>();
        engine.RunFrames(70, TimeState::kFrameSeconds);  // the herd's start: the sleigh and two deer
        trail->SetEnabled(false);
        VibrationManager::Instance();
    }
    /// A trail of one point per frame of a head at the usual speed, down a gentle slope, covering the herd.
    void LayTrail(int deer) {
        const int rows = deer / 2 + deer % 2;
        const int points = static_cast<int>(santa->distance * static_cast<float>(rows + 2) / kTrailStep) + 2;
        trail->positions.clear();
        for (int i = points - 1; i >= 0; --i) {
            const float back = kTrailStep * static_cast<float>(i);
            trail->positions.push_back({0.3f * std::sin(back * 0.05f), back * 0.2f, -back});
        }
    }
    /// Deer of the real template (eleven mesh parts), or bare nodes without parts.
    void AddDeer(int count, bool bare = false) {
        const ObjectTemplate deer = engine.Content().Template("templates/deer.json");
        for (int i = 0; i < count; ++i)
            santa->instantiatedList.push_back(
                bare ? engine.CreateObject("Deer").Node()
                     : engine.Content().Instantiate(deer, Vec3::Zero(), Quat::Identity()).Node());
        santa->multiplierQuantity = static_cast<int>(santa->instantiatedList.size());
    }

    Engine engine;
    SceneObject* player = nullptr;
    PlayerSanta* santa = nullptr;
    PositionTracking* trail = nullptr;
};

void BM_FormationPass(benchmark::State& state) {
    const int deer = static_cast<int>(state.range(0));
    HerdScene scene;
    scene.AddDeer(deer, state.range(1) != 0);
    scene.LayTrail(deer);
    scene.engine.RunFrames(3, TimeState::kFrameSeconds);  // settle the rows: attachments are made once
    const long before = bench::Allocations();
    for (auto _ : state) scene.santa->EveryFrame();
    if (!scene.santa->FormationComplete()) state.SkipWithError("the trail does not cover the herd");
    state.counters["allocs/pass"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    // Time per deer of one pass (shown in seconds with an SI prefix): flat when the pass is linear.
    state.counters["per_deer"] =
        benchmark::Counter(deer, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(deer);
}
// Second argument 1: bare deer nodes, to show the share of the deer's own mesh parts.
BENCHMARK(BM_FormationPass)
    ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

/// Allocations of frames that run the given gate pass, minus those of as many idle frames.
long GatePassAllocations(HerdScene& scene, const std::string& label, int frames) {
    SceneObject& gateObject = scene.engine.Content().Instantiate(
        scene.engine.Content().Template("templates/gate.json"), {0.0f, 0.0f, 3.0f}, Quat::Identity());
    MultiplierObject& gate = *gateObject.GetComponent<MultiplierObject>();
    gate.setup = true;
    gate.multiplierValue = label;
    scene.engine.RunFrames(2, TimeState::kFrameSeconds);
    long idle = bench::Allocations();
    scene.engine.RunFrames(frames, TimeState::kFrameSeconds);
    idle = bench::Allocations() - idle;
    SphereCollider& ball = *scene.player->GetComponent<SphereCollider>();
    const long start = bench::Allocations();
    gate.TriggerEntered(ball);
    scene.engine.RunFrames(frames, TimeState::kFrameSeconds);
    return bench::Allocations() - start - idle;
}

void BM_GatePassAllocations(benchmark::State& state) {
    HerdScene scene;
    scene.AddDeer(5);  // a herd of 8: "-4" and "x2" take it to 4 and back
    scene.LayTrail(40);
    scene.engine.RunFrames(3, TimeState::kFrameSeconds);
    long shrink = 0, grow = 0, oneDeer = 0, firstFrame = 0;
    for (auto _ : state) {
        shrink = GatePassAllocations(scene, "-4", 10);  // 8 -> 4: no deer made
        grow = GatePassAllocations(scene, "x2", 10);    // 4 -> 8: four deer made
        const ObjectTemplate deer = scene.engine.Content().Template("templates/deer.json");
        const long before = bench::Allocations();
        scene.engine.Destroy(scene.engine.Content().Instantiate(deer, Vec3::Zero(), Quat::Identity()));
        oneDeer = bench::Allocations() - before;
        scene.engine.RunFrames(1, TimeState::kFrameSeconds);
        // The frame after a deer joins: the formation moves it onto the head and the engine's lists change.
        long idle = bench::Allocations();
        scene.engine.RunFrames(1, TimeState::kFrameSeconds);
        idle = bench::Allocations() - idle;
        scene.AddDeer(1);
        const long joined = bench::Allocations();
        scene.engine.RunFrames(1, TimeState::kFrameSeconds);
        firstFrame = bench::Allocations() - joined - idle;
        scene.santa->Subtract(1);
        scene.engine.RunFrames(2, TimeState::kFrameSeconds);
    }
    state.counters["allocs_frame_after_a_deer_joins"] = static_cast<double>(firstFrame);
    state.counters["allocs_shrink_pass"] = static_cast<double>(shrink);
    state.counters["allocs_grow_pass_4_deer"] = static_cast<double>(grow);
    state.counters["allocs_per_deer_clone"] = static_cast<double>(oneDeer);
    state.counters["allocs_grow_beyond_clones"] = static_cast<double>(grow - 4 * oneDeer);
    state.counters["herd_size"] = scene.santa->multiplierQuantity;
}
BENCHMARK(BM_GatePassAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();

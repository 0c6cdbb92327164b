// Cost of turning a play scene into a RenderFrame: 1,000 deer of six cube renderers each (plus an
// animator that the extractor must pass over), a course of 60 slabs, a few world texts and a small UI.
// Reports the time per extraction and the heap allocations per extraction in steady state (expected 0).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderExtractor.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

// Two benchmarks build the same scene, run two engine frames, extract once untimed, then time
// repeated extractions into a single RenderFrame. That frame is reused so its lists keep the size
// they reached in the warm-up. One leaves the scene alone and the other shifts the whole herd
// before each extraction, so the gap between their times is the price of movement. Both read the
// allocation counter between warm-up and loop and pass it to Report, which averages the difference
// over the iterations.
constexpr int kDeer = 1000;

// The part is a child of the deer's node, so offset and scale are local and moving the deer
// carries the part along.
void AddPart(Engine& engine, SceneObject& deer, Vec3 offset, Vec3 scale) {
    SceneObject& part = engine.CreateObject("Part", &deer.Node());
    part.Node().SetLocalPosition(offset);
    part.Node().SetLocalScale(scale);
    part.AddComponent<MeshRenderer>().color = {0.55f, 0.35f, 0.2f, 1.0f};
}

// Appends a pointer to each deer's root object to herd. The engine must outlive those pointers, so
// callers declare it first.
void BuildPlayScene(Engine& engine, std::vector<SceneObject*>& herd) {
    SceneObject& eye = engine.CreateObject("Camera");
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>();
    for (int i = 0; i < 60; ++i) {
        SceneObject& slab = engine.CreateObject("Slab");
        // Spacing equals the slab length of 4, so slabs meet end to end: slab 1 is centred at z =
        // 4, slab 2 at z = 8.
        slab.Node().SetPosition({0.0f, -0.25f, 4.0f * static_cast<float>(i)});
        slab.Node().SetLocalScale({10.0f, 0.5f, 4.0f});
        slab.AddComponent<MeshRenderer>();
    }
    SceneObject& herdRoot = engine.CreateObject("Herd");
    for (int i = 0; i < kDeer; ++i) {
        SceneObject& deer = engine.CreateObject("Deer", &herdRoot.Node());
        // Rows of 30, with integer division picking the row: deer 31 stands at x = 0.3, z = 0.4.
        deer.Node().SetPosition({0.3f * static_cast<float>(i % 30), 0.0f, 0.4f * static_cast<float>(i / 30)});
        deer.AddComponent<Animator>();
        AddPart(engine, deer, {0.0f, 0.5f, 0.0f}, {0.3f, 0.25f, 0.5f});    // body
        AddPart(engine, deer, {0.0f, 0.75f, 0.3f}, {0.15f, 0.15f, 0.2f});  // head
        for (int leg = 0; leg < 4; ++leg) {
            // Parity picks the side and the half picks front or back: leg 1 gives (0.1, -0.2), leg
            // 2 gives (-0.1, 0.2).
            const float x = leg % 2 ? 0.1f : -0.1f, z = leg / 2 ? 0.2f : -0.2f;
            AddPart(engine, deer, {x, 0.2f, z}, {0.06f, 0.4f, 0.06f});
        }
        herd.push_back(&deer);
    }
    for (int i = 0; i < 10; ++i) {
        TextLabel& gate = engine.CreateObject("GateLabel").AddComponent<TextLabel>();
        gate.text = i % 2 ? "x2" : "+3";
        gate.Node().SetPosition({i % 2 ? 2.5f : -2.5f, 1.2f, 16.0f * static_cast<float>(i)});
    }
    ParticleEffect& dust = engine.CreateObject("Dust").AddComponent<ParticleEffect>();
    dust.burst = 100;
    // Far longer than the two engine frames run here, so the burst has not expired when extraction
    // is timed.
    dust.lifetime = 1000.0f;
    dust.Play();
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 8; ++i) {
        SceneObject& element = engine.CreateObject("Element", &canvas.Node());
        UiRect& rect = element.AddComponent<UiRect>();
        rect.anchoredPosition = {0.0f, 100.0f * static_cast<float>(i)};
        if (i % 2) {
            // At 40 characters the text exceeds the inline buffer of common std::string
            // implementations, so copying it into a fresh string would show up in the allocation
            // count.
            element.AddComponent<TextLabel>().text = "COINS 1234 and a label longer than short";
        } else {
            element.AddComponent<Image>();
        }
    }
}

// Call it after the timing loop, when state.iterations() holds the final count. The division is in
// floating point, so 5 allocations over 1,000 iterations report 0.005 instead of vanishing.
void Report(benchmark::State& state, long allocationsBefore, const RenderFrame& frame) {
    const long allocations = bench::Allocations() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["mesh_instances"] = benchmark::Counter(static_cast<double>(frame.meshes.size()));
}

/// Extraction of a scene that stands still (world poses cached).
void BM_ExtractPlayScene(benchmark::State& state) {
    Engine engine;
    std::vector<SceneObject*> herd;
    BuildPlayScene(engine, herd);
    engine.RunFrames(2);
    RenderExtractor extractor(engine);
    RenderFrame frame;
    extractor.Extract(frame);  // warm up: lists reach their size, materials are made
    const long before = bench::Allocations();
    for (auto _ : state) {
        extractor.Extract(frame);
        benchmark::DoNotOptimize(frame.meshes.data());
    }
    Report(state, before, frame);
}
BENCHMARK(BM_ExtractPlayScene)->Unit(benchmark::kMicrosecond);

/// The herd moves every frame, so every deer part's world pose is recomputed during extraction.
void BM_ExtractMovingHerd(benchmark::State& state) {
    Engine engine;
    std::vector<SceneObject*> herd;
    BuildPlayScene(engine, herd);
    engine.RunFrames(2);
    RenderExtractor extractor(engine);
    RenderFrame frame;
    extractor.Extract(frame);
    const long before = bench::Allocations();
    float z = 0.0f;
    for (auto _ : state) {
        // Every deer gets this same z, so the rows collapse into one line across x; the growing
        // value gives each pass a new position to write.
        z += 0.1f;
        // Only the 1,000 roots are written, inside the timed region; their 6,000 parts follow
        // through the hierarchy.
        for (SceneObject* deer : herd) {
            const Vec3 p = deer->Node().LocalPosition();
            deer->Node().SetLocalPosition({p.x, p.y, z});
        }
        extractor.Extract(frame);
        benchmark::DoNotOptimize(frame.meshes.data());
    }
    Report(state, before, frame);
}
BENCHMARK(BM_ExtractMovingHerd)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();

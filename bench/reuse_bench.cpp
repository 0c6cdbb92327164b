// What the game builds once and reuses, as ratios measured side by side in one run:
//   BM_LevelLoad       the frames that start a level: its first load in the process against loads of
//                      the same level again (a retry), counters first_ms, repeat_ms and first_per_repeat;
//                      and the first load of the next level, prepared while this one played, counters
//                      prepared_ms and prepared_per_repeat.
//   BM_ExtractHerd     extraction of a herd of deer of the real template, moving every frame, against the
//                      floor of turning as many poses of a flat array into the frame's instances: counters
//                      herd_ns, floor_ns, herd_per_floor and instances_per_deer. First argument 1: the
//                      template as loaded (its cubes merged); 0: the same deer drawn cube by cube, for
//                      comparison. Second argument: the deer (1,000 or 10,000).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/HeadlessPlay.h"
#include "core/LevelManager.h"
#include "core/SceneController.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderExtractor.h"

namespace sleigh {
namespace {

constexpr int kReloads = 4;

std::string DataDir() {
    return (std::filesystem::temp_directory_path() / ("sleigh-reuse-bench-" + std::to_string(::getpid())))
        .string();
}

/// Runs frames until a level scene appears; the wall seconds of the frame it appeared in and the next
/// one (where the level's first fixed steps and late hooks run), or -1 when none appeared.
double TimeLevelStart(HeadlessPlay& play) {
    const auto levelLoaded = [&engine = play.GetEngine()] {
        for (const auto& scene : engine.Scenes())
            if (scene->BuildIndex() > 0) return scene.get();
        return static_cast<Scene*>(nullptr);
    };
    const Scene* before = levelLoaded();
    for (int frame = 0; frame < 600; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        play.Frame();
        const Scene* now = levelLoaded();
        if (now && now != before) {
            play.Frame();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        before = now;
    }
    return -1.0;
}

void BM_LevelLoad(benchmark::State& state) {
    Log::SetQuietBelow(LogLevel::Error);
    double first = 0.0, repeat = 0.0, prepared = 0.0;
    int firstCount = 0, repeatCount = 0, preparedCount = 0;
    for (auto _ : state) {
        const std::string dataDir = DataDir();
        std::filesystem::remove_all(dataDir);
        std::string error;
        auto play = HeadlessPlay::Open(CommandLine::HeadlessAutoplay(1, 1, dataDir), error);
        if (!play) {
            state.SkipWithError(error.c_str());
            return;
        }
        play->Start();
        const double firstLoad = TimeLevelStart(*play);
        if (firstLoad < 0.0) {
            state.SkipWithError("no level was loaded");
            return;
        }
        first += firstLoad;
        ++firstCount;
        for (int i = 0; i < kReloads; ++i) {
            SceneController::instance->ReloadScene();
            repeat += TimeLevelStart(*play);
            ++repeatCount;
        }
        play->GetEngine().Content().WaitForPrefetch();  // as when the level has been played
        LevelManager::Instance().NextLevel();
        SceneController::instance->LoadScene();
        prepared += TimeLevelStart(*play);
        ++preparedCount;
        play.reset();
        std::filesystem::remove_all(dataDir);
    }
    const double firstMs = 1e3 * first / firstCount, repeatMs = 1e3 * repeat / repeatCount;
    state.counters["first_ms"] = firstMs;
    state.counters["repeat_ms"] = repeatMs;
    state.counters["first_per_repeat"] = firstMs / repeatMs;
    state.counters["prepared_ms"] = 1e3 * prepared / preparedCount;
    state.counters["prepared_per_repeat"] = 1e3 * prepared / preparedCount / repeatMs;
}
BENCHMARK(BM_LevelLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

/// The floor: each deer's pose read from flat arrays, turned into a model matrix and written out.
void FlatFloor(const std::vector<Vec3>& positions, const std::vector<Quat>& rotations, MeshId mesh,
               std::vector<MeshInstance>& out) {
    out.clear();
    for (size_t i = 0; i < positions.size(); ++i)
        out.push_back(
            {mesh, Mat4::TRS(positions[i], rotations[i], Vec3::One()), Rgba::White(), Rgba::White()});
}

void BM_ExtractHerd(benchmark::State& state) {
    Log::SetQuietBelow(LogLevel::Error);
    Engine engine;
    SceneObject& eye = engine.CreateObject("Camera");
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>();
    // Argument 1: the template as it loads, its cubes merged; 0: the same deer drawn cube by cube.
    ObjectTemplate deer = engine.Content().Template("templates/deer.json");
    if (state.range(0) == 0) {
        deer.object =
            std::make_shared<const nlohmann::json>(engine.Content().File("templates/deer.json")["object"]);
    }
    const int deerCount = static_cast<int>(state.range(1));
    std::vector<SceneObject*> herd;
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    for (int i = 0; i < deerCount; ++i) {
        const Vec3 at{2.0f * static_cast<float>(i % 2), 0.0f, 2.0f * static_cast<float>(i / 2)};
        herd.push_back(&engine.Content().Instantiate(deer, at, Quat::Identity()));
        positions.push_back(at);
        rotations.push_back(Quat::Identity());
    }
    engine.RunFrames(2);
    RenderExtractor extractor(engine);
    RenderFrame frame;
    extractor.Extract(frame);
    const size_t instances = frame.meshes.size();
    std::vector<MeshInstance> flat;
    flat.reserve(deerCount);
    FlatFloor(positions, rotations, 0, flat);
    double herdSeconds = 0.0, floorSeconds = 0.0;
    const long before = bench::Allocations();
    float z = 0.0f;
    for (auto _ : state) {
        z += 0.01f;
        auto start = std::chrono::steady_clock::now();
        for (SceneObject* d : herd) {
            const Vec3 p = d->Node().LocalPosition();
            d->Node().SetLocalPosition({p.x, p.y, p.z + 0.01f});
        }
        extractor.Extract(frame);
        benchmark::DoNotOptimize(frame.meshes.data());
        auto mid = std::chrono::steady_clock::now();
        for (Vec3& p : positions) p.z += 0.01f;
        FlatFloor(positions, rotations, 0, flat);
        benchmark::DoNotOptimize(flat.data());
        auto end = std::chrono::steady_clock::now();
        herdSeconds += std::chrono::duration<double>(mid - start).count();
        floorSeconds += std::chrono::duration<double>(end - mid).count();
        state.SetIterationTime(std::chrono::duration<double>(mid - start).count());
    }
    benchmark::DoNotOptimize(z);
    const double n = static_cast<double>(state.iterations());
    state.counters["herd_ns"] = 1e9 * herdSeconds / n;
    state.counters["floor_ns"] = 1e9 * floorSeconds / n;
    state.counters["herd_per_floor"] = herdSeconds / floorSeconds;
    // The frame also holds the camera-less scene's other draws: none here, so all are the herd's.
    state.counters["instances_per_deer"] = static_cast<double>(instances) / deerCount;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) / n;
}
BENCHMARK(BM_ExtractHerd)
    ->Args({1, 1000})
    ->Args({0, 1000})
    ->Args({1, 10000})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();

// What the game builds once and reuses, as ratios measured side by side in one run:
//   BM_LevelStart      the frames that start a level: its first load in the process against loads of
//                      the same level again (a retry), counters first_ms, repeat_ms and first_per_repeat.
//   BM_ExtractHerd     extraction of 1,000 deer of the real template, moving every frame, against the
//                      floor of copying 1,000 poses from a flat array into the frame's instance list:
//                      counters herd_ns, floor_ns, herd_per_floor and instances_per_deer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "core/SceneController.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderExtractor.h"

namespace sleigh {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kReloads = 4;
constexpr int kDeer = 1000;

std::string DataDir() {
    return (std::filesystem::temp_directory_path() / ("sleigh-reuse-bench-" + std::to_string(::getpid())))
        .string();
}

/// Runs frames until a level scene appears; the wall seconds of the frame it appeared in and the next
/// one (where the level's first fixed steps and late hooks run), or -1 when none appeared.
double TimeLevelStart(Engine& engine, RunDriver& driver, ManualClock& clock) {
    const auto levelLoaded = [&engine] {
        for (const auto& scene : engine.Scenes())
            if (scene->BuildIndex() > 0) return scene.get();
        return static_cast<Scene*>(nullptr);
    };
    const Scene* before = levelLoaded();
    for (int frame = 0; frame < 600; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame(clock);
        driver.AfterFrame();
        const Scene* now = levelLoaded();
        if (now && now != before) {
            engine.RunFrame(clock);
            driver.AfterFrame();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        before = now;
    }
    return -1.0;
}

void BM_LevelStart(benchmark::State& state) {
    Log::SetQuietBelow(LogLevel::Error);
    double first = 0.0, repeat = 0.0;
    int firstCount = 0, repeatCount = 0;
    for (auto _ : state) {
        const std::string dataDir = DataDir();
        std::filesystem::remove_all(dataDir);
        std::string error;
        auto session = GameSession::Create(CommandLine::HeadlessAutoplay(1, 1, dataDir), error);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        Engine& engine = session->GetEngine();
        RunDriver driver(*session, nullptr);
        engine.SetInputSource(&driver.Input());
        ManualClock clock(kFrame);
        session->Start();
        const double firstLoad = TimeLevelStart(engine, driver, clock);
        if (firstLoad < 0.0) {
            state.SkipWithError("no level was loaded");
            return;
        }
        first += firstLoad;
        ++firstCount;
        for (int i = 0; i < kReloads; ++i) {
            SceneController::instance->ReloadScene();
            repeat += TimeLevelStart(engine, driver, clock);
            ++repeatCount;
        }
        session.reset();
        std::filesystem::remove_all(dataDir);
    }
    const double firstMs = 1e3 * first / firstCount, repeatMs = 1e3 * repeat / repeatCount;
    state.counters["first_ms"] = firstMs;
    state.counters["repeat_ms"] = repeatMs;
    state.counters["first_per_repeat"] = firstMs / repeatMs;
}
BENCHMARK(BM_LevelStart)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();

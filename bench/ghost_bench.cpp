// A level played headless by the bot against the ghost of its best run, and the same level without one:
// the in-game frames of the first level are timed (game start-up, menus and pages aside), and the frame
// loop's own heap allocations are counted over the steady frames (those in which no object was made or
// switched, so only per-frame work runs).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "app/HeadlessPlay.h"
#include "platform/core/Preferences.h"
#include "progress/BestRuns.h"

namespace sleigh {
namespace {

constexpr long kFrameLimit = 60L * 60 * 3;

std::filesystem::path BenchFolder(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("sleigh-ghost-bench-") + name + "-" + std::to_string(::getpid()));
}

/// One run of the first level on `dataDir`; optionally starts at the first level whatever is stored.
struct LevelFigures {
    double inGameMicros = 0.0;
    long inGameFrames = 0;
    long steadyFrames = 0;
    long steadyAllocations = 0;
    bool ghost = false;
};

LevelFigures PlayFirstLevel(const std::filesystem::path& dataDir) {
    CommandLine options = CommandLine::HeadlessAutoplay(1, 1, dataDir.string());
    options.startLevel = 1;
    std::string error;
    auto play = HeadlessPlay::Open(options, error);
    LevelFigures figures;
    if (!play) {
        std::fprintf(stderr, "ghost_bench: %s\n", error.c_str());
        return figures;
    }
    play->Start();
    Engine& engine = play->GetEngine();
    while (!play->Driver().Finished() && engine.time.frameCount < kFrameLimit) {
        const bool inGame = play->InGame();
        const uint64_t version = engine.SceneVersion();
        const long allocations = bench::ThreadAllocations();
        const auto start = std::chrono::steady_clock::now();
        play->Frame();
        const auto end = std::chrono::steady_clock::now();
        if (!inGame || !play->InGame()) continue;
        if (const BestRuns* best = BestRuns::instance.Get(); best && best->Ghost()) figures.ghost = true;
        figures.inGameMicros += std::chrono::duration<double, std::micro>(end - start).count();
        ++figures.inGameFrames;
        if (engine.SceneVersion() == version) {
            ++figures.steadyFrames;
            figures.steadyAllocations += bench::ThreadAllocations() - allocations;
        }
    }
    return figures;
}

void Report(benchmark::State& state, const LevelFigures& sum, int runs) {
    state.counters["ghost"] = sum.ghost ? 1 : 0;
    state.counters["in_game_ms_per_level"] = sum.inGameMicros / 1000.0 / runs;
    state.counters["in_game_us_per_frame"] = sum.inGameFrames ? sum.inGameMicros / sum.inGameFrames : 0.0;
    state.counters["steady_frames"] = static_cast<double>(sum.steadyFrames);
    state.counters["allocs_per_steady_frame"] =
        sum.steadyFrames ? static_cast<double>(sum.steadyAllocations) / sum.steadyFrames : 0.0;
}

void Accumulate(LevelFigures& sum, const LevelFigures& one) {
    sum.inGameMicros += one.inGameMicros;
    sum.inGameFrames += one.inGameFrames;
    sum.steadyFrames += one.steadyFrames;
    sum.steadyAllocations += one.steadyAllocations;
    sum.ghost = sum.ghost || one.ghost;
}

/// The same data folder as a run with a ghost would have (a best, the kept collision meshes), with the
/// ghosts switched off.
void SwitchGhostsOff(const std::filesystem::path& dir) {
    Preferences prefs(dir / "prefs.json");
    prefs.SetInt(BestRuns::kGhostsKey, 0);
    prefs.Flush();
}

/// Level 1 played again and again in a folder that holds its best run; `ghost` says whether the timed runs
/// play against that run's ghost or with the ghosts switched off.
void PlayAgainstTheBest(benchmark::State& state, const char* folder, bool ghost) {
    const auto dir = BenchFolder(folder);
    std::filesystem::remove_all(dir);
    PlayFirstLevel(dir);  // the best run
    if (!ghost) SwitchGhostsOff(dir);
    LevelFigures sum;
    int runs = 0;
    for (auto _ : state) {
        Accumulate(sum, PlayFirstLevel(dir));
        ++runs;
    }
    std::filesystem::remove_all(dir);
    Report(state, sum, runs);
}

void BM_LevelWithoutGhost(benchmark::State& state) { PlayAgainstTheBest(state, "none", false); }
BENCHMARK(BM_LevelWithoutGhost)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LevelWithGhost(benchmark::State& state) { PlayAgainstTheBest(state, "ghost", true); }
BENCHMARK(BM_LevelWithGhost)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();

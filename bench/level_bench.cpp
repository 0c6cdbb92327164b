// Whole levels played headless by the built-in bot, the way `sleighride --headless --autoplay --levels N`
// plays them on the manual clock: physics, herd, gates, camera, screens and the bot, frame after frame.
// The figures cover the frames played in the levels (from the start tap to the finish), not the menu, the
// result pages or the scene loads: game seconds per wall second, microseconds and heap allocations per
// frame (and per steady frame, after a level's first second), and the microseconds of those spent in
// the bot's decision (its input poll).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "app/HeadlessPlay.h"
#include "platform/core/Log.h"
#include "platform/input/InputSnapshot.h"

namespace sleigh {
namespace {

constexpr long kFrameLimit = 60L * 60 * 10;
constexpr long kSettlingFrames = 60;  ///< a level's first frames (its course read, its herd placed)

struct LevelRun {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    long frames = 0;
    long allocations = 0;
    long steadyFrames = 0;  ///< frames after a level's first kSettlingFrames
    long steadyAllocations = 0;
    double botSeconds = 0.0;  ///< wall time inside the bot's polls of the frames counted
    int won = 0;
};

/// Passes the bot's input through and times each poll.
class TimedInput : public InputSource {
public:
    explicit TimedInput(InputSource& inner) : _inner(inner) {}
    void Poll(long frame, InputSnapshot& out) override {
        const auto before = std::chrono::steady_clock::now();
        _inner.Poll(frame, out);
        lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    }
    double lastSeconds = 0.0;

private:
    InputSource& _inner;
};

std::string DataDir() {
    return (std::filesystem::temp_directory_path() / ("sleigh-level-bench-" + std::to_string(::getpid())))
        .string();
}

/// Plays `levels` levels from a fresh data folder and measures the frames spent inside them.
LevelRun PlayLevels(int levels, uint64_t seed) {
    const std::string dataDir = DataDir();
    std::filesystem::remove_all(dataDir);
    const CommandLine options = CommandLine::HeadlessAutoplay(levels, seed, dataDir);
    std::string error;
    auto play = HeadlessPlay::Open(options, error);
    LevelRun run;
    if (!play) return run;
    Engine& engine = play->GetEngine();
    const RunDriver& driver = play->Driver();
    TimedInput input(play->Driver().Input());
    play->PollFrom(&input);
    play->Start();
    long levelFrame = 0;
    while (!driver.Finished() && engine.time.frameCount < kFrameLimit) {
        const bool inLevel = play->InGame();
        const double gameBefore = engine.time.time;
        const long allocationsBefore = bench::ThreadAllocations();
        const auto wallBefore = std::chrono::steady_clock::now();
        input.lastSeconds = 0.0;
        play->Frame();
        if (!inLevel) {
            levelFrame = 0;
            continue;
        }
        const long allocated = bench::ThreadAllocations() - allocationsBefore;
        if (++levelFrame > kSettlingFrames) {
            ++run.steadyFrames;
            run.steadyAllocations += allocated;
        }
        run.wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        run.allocations += allocated;
        run.botSeconds += input.lastSeconds;
        run.gameSeconds += engine.time.time - gameBefore;
        ++run.frames;
    }
    for (const LevelRecord& level : driver.Levels()) run.won += level.result == "victory" ? 1 : 0;
    play.reset();
    std::filesystem::remove_all(dataDir);
    return run;
}

/// Argument: the number of levels played in one go (1: the first level; 3: the whole cycle).
void BM_AutoplayLevels(benchmark::State& state) {
    Log::SetQuietBelow(LogLevel::Error);
    const int levels = static_cast<int>(state.range(0));
    LevelRun total;
    for (auto _ : state) {
        const LevelRun run = PlayLevels(levels, 1);
        state.SetIterationTime(run.wallSeconds);
        total.gameSeconds += run.gameSeconds;
        total.wallSeconds += run.wallSeconds;
        total.frames += run.frames;
        total.allocations += run.allocations;
        total.steadyFrames += run.steadyFrames;
        total.steadyAllocations += run.steadyAllocations;
        total.botSeconds += run.botSeconds;
        total.won += run.won;
    }
    const double frames = total.frames > 0 ? static_cast<double>(total.frames) : 1.0;
    state.counters["x_realtime"] = total.wallSeconds > 0.0 ? total.gameSeconds / total.wallSeconds : 0.0;
    state.counters["us_per_frame"] = total.wallSeconds * 1e6 / frames;
    state.counters["bot_us_per_frame"] = total.botSeconds * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(total.allocations) / frames;
    state.counters["steady_allocs_per_frame"] =
        static_cast<double>(total.steadyAllocations) / static_cast<double>(std::max(total.steadyFrames, 1L));
    state.counters["frames_per_run"] = frames / static_cast<double>(state.iterations());
    state.counters["won_per_run"] = static_cast<double>(total.won) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoplayLevels)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();

// Speed as ratios, each measured side by side in one run so that the load of the machine cancels out:
//  - a component look-up (GetComponent of a base type on an object of several behaviours) against
//    reading a pointer kept beforehand, interleaved batch by batch, with heap allocations per look-up;
//  - whole headless processes (`sleighride --headless --autoplay --levels N`) against the game time
//    they play: times faster than real time;
//  - a headless start to the first frame (`--frames 1`) against `--help`, whole processes in pairs.
// A process of the game runs a full check of the content when its data folder has not seen that content
// before; the runs marked checked=1 start from a folder that has (as a player's do after the first).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace sleigh {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// --- component look-up ----------------------------------------------------------------------------

class Part : public Behaviour {
public:
    int value = 1;
};
class Wheel : public Part {};
class Seat : public Behaviour {};
class Lamp : public Behaviour {};
class Horn : public Behaviour {};

/// A batch of objects, each with four behaviours, the one looked up last.
void BM_ComponentLookupVsPointer(benchmark::State& state) {
    constexpr int kObjects = 1000;
    Engine engine;
    std::vector<SceneObject*> objects;
    std::vector<Part*> direct;
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& o = engine.CreateObject("Object");
        o.AddComponent<Seat>();
        o.AddComponent<Lamp>();
        o.AddComponent<Horn>();
        direct.push_back(&o.AddComponent<Wheel>());
        objects.push_back(&o);
    }
    double lookupSeconds = 0.0, pointerSeconds = 0.0;
    long sum = 0;
    for (SceneObject* o : objects) sum += o->GetComponent<Part>()->value;  // the first asks learn the classes
    const long allocationsBefore = bench::Allocations();
    for (auto _ : state) {
        auto start = Clock::now();
        for (SceneObject* o : objects) sum += o->GetComponent<Part>()->value;
        lookupSeconds += Since(start);
        start = Clock::now();
        for (Part* p : direct) {
            benchmark::DoNotOptimize(p);
            sum += p->value;
        }
        pointerSeconds += Since(start);
    }
    benchmark::DoNotOptimize(sum);
    const double lookups = double(state.iterations()) * kObjects;
    state.counters["ns_per_lookup"] = lookupSeconds * 1e9 / lookups;
    state.counters["ns_per_pointer"] = pointerSeconds * 1e9 / lookups;
    state.counters["lookup_over_pointer"] = pointerSeconds > 0.0 ? lookupSeconds / pointerSeconds : 0.0;
    state.counters["allocs_per_lookup"] = double(bench::Allocations() - allocationsBefore) / lookups;
}
BENCHMARK(BM_ComponentLookupVsPointer)->Unit(benchmark::kMicrosecond);

// --- whole processes ------------------------------------------------------------------------------

std::string Game() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "sleighride").string();
}

/// Runs the game with `args` (output discarded) and returns its wall time, or a negative time on failure.
double RunGame(const std::vector<std::string>& args) {
    std::vector<std::string> all{Game()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = Since(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

std::filesystem::path FreshDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("sleigh-ratio-bench-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

double GameSecondsIn(const std::filesystem::path& report) {
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    double seconds = 0.0;
    if (j.is_object() && j.contains("levels"))
        for (const auto& level : j["levels"]) seconds += level.value("seconds", 0.0);
    return seconds;
}

/// A data folder with no progress in it; with `checked`, it keeps the note of the content's full check,
/// as a player's folder does from the second start on.
std::filesystem::path DataFolder(const std::filesystem::path& dir, bool checked) {
    const auto data = dir / "data";
    std::error_code ec;
    std::vector<std::filesystem::path> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(data, ec))
        if (!checked || entry.path().filename() != "content-checked") doomed.push_back(entry.path());
    for (const auto& path : doomed) std::filesystem::remove_all(path, ec);
    return data;
}

/// Arguments: levels played by one process; 1 when the data folder has seen the content checked before.
void BM_WholeProcessVsRealTime(benchmark::State& state) {
    const std::string levels = std::to_string(state.range(0));
    const bool checked = state.range(1) != 0;
    const auto dir = FreshDir("levels");
    double wall = 0.0, game = 0.0;
    if (checked) RunGame({"--headless", "--frames", "1", "--data-dir", (dir / "data").string()});
    for (auto _ : state) {
        const auto data = DataFolder(dir, checked);
        const double seconds =
            RunGame({"--headless", "--autoplay", "--levels", levels, "--seed", "1", "--data-dir",
                     data.string(), "--report", (dir / "report.json").string()});
        if (seconds < 0.0) {
            state.SkipWithError("the game failed");
            break;
        }
        state.SetIterationTime(seconds);
        wall += seconds;
        game += GameSecondsIn(dir / "report.json");
    }
    std::filesystem::remove_all(dir);
    state.counters["x_realtime"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["game_seconds_per_run"] = game / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_WholeProcessVsRealTime)
    ->ArgsProduct({{1, 20}, {0, 1}})
    ->ArgNames({"levels", "checked"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

/// Each iteration: one `--help` and one headless start to the first frame, in turn. Argument: 1 when the
/// data folder has seen the content checked before (a player's later starts), 0 for a first start.
void BM_StartUpVsHelp(benchmark::State& state) {
    const bool checked = state.range(0) != 0;
    const auto dir = FreshDir("start");
    if (checked) RunGame({"--headless", "--frames", "1", "--data-dir", (dir / "data").string()});
    std::vector<double> ratios;
    double help = 0.0, start = 0.0;
    for (auto _ : state) {
        const auto data = DataFolder(dir, checked);
        const double h = RunGame({"--help"});
        const double s = RunGame({"--headless", "--frames", "1", "--data-dir", data.string()});
        if (h <= 0.0 || s < 0.0) {
            state.SkipWithError("the game failed");
            break;
        }
        state.SetIterationTime(h + s);
        help += h;
        start += s;
        ratios.push_back(s / h);
    }
    std::filesystem::remove_all(dir);
    if (ratios.empty()) return;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["median_start_over_help"] = ratios[ratios.size() / 2];
    state.counters["ms_help"] = help * 1e3 / double(ratios.size());
    state.counters["ms_first_frame"] = start * 1e3 / double(ratios.size());
}
BENCHMARK(BM_StartUpVsHelp)
    ->ArgName("checked")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();

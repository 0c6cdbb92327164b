// Many levels in one process, as `sleighride --headless --autoplay --levels N` plays them: memory and
// throughput must stay flat however long the game runs. Every --soak_every levels it prints the resident
// memory, the heap in use, the live scene objects and meshes, and the levels per second of CPU time.
//
//   soak_bench                                  1,000 levels, a line every 100
//   soak_bench --soak_levels=300 --soak_gate    the check CI runs: exits 1 when the resident memory after
//                                               the last level exceeds that after level 20 by more than
//                                               10 %, or the last 50 levels take more than 1.3 x the CPU
//                                               time of the first 50 (each 50 x its median level)
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessPlay.h"
#include "app/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/core/NumberArgument.h"
#include "platform/render/MeshLibrary.h"

namespace sleigh {
namespace {

struct SoakOptions {
    int levels = 1000;
    int every = 100;
    bool gate = false;
};
SoakOptions g_options;

/// The memory gate compares the last level with this one: the caches and pools are warm by then.
constexpr int kBaselineLevel = 20;
constexpr double kMaxMemoryGrowth = 1.10;
/// The time gate compares the CPU time of this many levels at the end with as many at the start, each
/// window taken as that many times its median level, so that a burst of other load on a shared machine
/// does not pass for a slowdown.
constexpr int kTimeWindow = 50;
constexpr double kMaxSlowdown = 1.3;

struct Sample {
    double cpuSeconds = 0.0;  ///< process CPU time when the level ended
    double residentMb = 0.0;
    double heapMb = 0.0;
    size_t objects = 0;
    size_t meshes = 0;
};

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

size_t CountObjects(const SceneObject& object) {
    size_t count = 1;
    for (const auto& child : object.Children()) count += CountObjects(*child);
    return count;
}

Sample Measure(Engine& engine) {
    Sample s;
    s.cpuSeconds = CpuSeconds();
    s.residentMb = ResidentMb();
    s.heapMb = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    for (const auto& scene : engine.Scenes())
        for (const auto& root : scene->Roots()) s.objects += CountObjects(*root);
    s.meshes = engine.Meshes().Count();
    return s;
}

/// Plays the levels; samples[i] is taken when level i + 1 has ended (samples[0]: before the first).
std::vector<Sample> Soak(int levels, int every) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("sleigh-soak-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    std::string error;
    auto play = HeadlessPlay::Open(CommandLine::HeadlessAutoplay(levels, 1, dataDir), error);
    if (!play) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        return {};
    }
    Engine& engine = play->GetEngine();
    const RunDriver& driver = play->Driver();
    play->Start();
    std::vector<Sample> samples{Measure(engine)};
    while (!driver.Finished() && static_cast<int>(samples.size()) <= levels) {
        if (engine.time.frameCount - driver.LastProgressFrame() > kStuckRunFrames) {
            std::fprintf(stderr, "soak: stuck after %zu levels\n", samples.size() - 1);
            break;
        }
        play->Frame();
        if (driver.Levels().size() < samples.size()) continue;
        samples.push_back(Measure(engine));
        const int played = static_cast<int>(samples.size()) - 1;
        if (played % every != 0 && played != kBaselineLevel) continue;
        const Sample& now = samples.back();
        const Sample& before = samples[static_cast<size_t>(std::max(0, played - every))];
        std::printf(
            "level %5d: resident %7.1f MB, heap %7.1f MB, objects %6zu, meshes %3zu, %6.2f levels/s\n",
            played, now.residentMb, now.heapMb, now.objects, now.meshes,
            (played - std::max(0, played - every)) / std::max(1e-9, now.cpuSeconds - before.cpuSeconds));
        std::fflush(stdout);
    }
    play.reset();
    std::filesystem::remove_all(dataDir);
    return samples;
}

/// The CPU time of levels first + 1 .. first + kTimeWindow, as kTimeWindow times their median.
double WindowSeconds(const std::vector<Sample>& samples, size_t first) {
    std::vector<double> levels;
    for (size_t i = first; i < first + kTimeWindow; ++i)
        levels.push_back(samples[i + 1].cpuSeconds - samples[i].cpuSeconds);
    std::nth_element(levels.begin(), levels.begin() + kTimeWindow / 2, levels.end());
    return kTimeWindow * levels[kTimeWindow / 2];
}

/// How many times longer the last kTimeWindow levels took than the first.
double Slowdown(const std::vector<Sample>& samples) {
    return WindowSeconds(samples, samples.size() - 1 - kTimeWindow) / WindowSeconds(samples, 0);
}

/// Empty when the run held; otherwise why it failed the gate.
std::string CheckGate(const std::vector<Sample>& samples, int levels) {
    const int played = static_cast<int>(samples.size()) - 1;
    if (played < levels)
        return "played " + std::to_string(played) + " of " + std::to_string(levels) + " levels";
    if (played < kBaselineLevel + kTimeWindow) return "too few levels for the gate";
    std::string failure;
    const double growth = samples.back().residentMb / samples[kBaselineLevel].residentMb;
    if (growth > kMaxMemoryGrowth) {
        failure += "resident memory grew " + std::to_string(growth) + " x from level " +
                   std::to_string(kBaselineLevel) + " (at most " + std::to_string(kMaxMemoryGrowth) + "); ";
    }
    const double slowdown = Slowdown(samples);
    if (slowdown > kMaxSlowdown) {
        failure += "the last " + std::to_string(kTimeWindow) + " levels took " + std::to_string(slowdown) +
                   " x the CPU time of the first (at most " + std::to_string(kMaxSlowdown) + ")";
    }
    return failure;
}

void BM_SoakLevels(benchmark::State& state) {
    Log::SetQuietBelow(LogLevel::Error);
    std::vector<Sample> samples;
    for (auto _ : state) samples = Soak(g_options.levels, g_options.every);
    const int played = static_cast<int>(samples.size()) - 1;
    if (played < 1) {
        state.SkipWithError("no level was played");
        return;
    }
    state.counters["levels"] = played;
    state.counters["levels_per_cpu_s"] = played / (samples.back().cpuSeconds - samples.front().cpuSeconds);
    if (played >= kBaselineLevel) {
        state.counters["resident_growth"] = samples.back().residentMb / samples[kBaselineLevel].residentMb;
    }
    if (played >= 2 * kTimeWindow) state.counters["slowdown"] = Slowdown(samples);
    if (g_options.gate) {
        const std::string failure = CheckGate(samples, g_options.levels);
        if (!failure.empty()) {
            std::fprintf(stderr, "soak: FAILED: %s\n", failure.c_str());
            std::exit(1);
        }
        std::printf("soak: held over %d levels\n", played);
    }
}
BENCHMARK(BM_SoakLevels)->Iterations(1)->Unit(benchmark::kSecond);

/// The whole number from 1 after a flag's '=', or the program ends with exit code 2 and one line.
int WholeFlag(const char* flag, const char* value) {
    const std::optional<int> n = NumberArgument::Whole<int>(value, 1, std::numeric_limits<int>::max());
    if (n) return *n;
    std::fprintf(stderr, "soak_bench: %s needs a whole number from 1\n", flag);
    std::exit(2);
}

/// Takes the soak's own flags out of argv, leaving Google Benchmark's.
void ReadSoakFlags(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--soak_levels=", 14) == 0) {
            g_options.levels = WholeFlag(a, a + 14);
        } else if (std::strncmp(a, "--soak_every=", 13) == 0) {
            g_options.every = WholeFlag(a, a + 13);
        } else if (std::strcmp(a, "--soak_gate") == 0) {
            g_options.gate = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

}  // namespace
}  // namespace sleigh

int main(int argc, char** argv) {
    sleigh::ReadSoakFlags(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

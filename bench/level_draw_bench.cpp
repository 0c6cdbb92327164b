// The cost of drawing the first level to a finished picture at 540 x 960, frame by frame as the bot plays it
// (the manual clock: every build draws the same frames). Each frame is drawn and then waited for
// (glFinish), so the software rasteriser's threads have done their share inside the frame. Reported, per
// frame, as medians:
//   draw_wall_ms    wall time from the start of the draw to the finished picture;
//   submit_cpu_ms   the main thread's CPU time in the draw call (Mesa runs vertex work and binning there);
//   process_cpu_ms  CPU time of every thread of the process over the frame (the game and all rasteriser
//                   threads): what the picture costs the machine, less moved by its load than wall time.
// Needs a display; without one it prints a notice and exits 0.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "app/HeadlessPlay.h"
#include "backends/gl/GlApi.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderExtractor.h"

namespace sleigh {
namespace {

bench::BenchWindow gWindow;

double CpuMillis(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

double WallMillis() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Times the draw of every frame: the extractor hands the frame to this backend, which passes it on.
class TimedDraw : public RenderBackend {
public:
    explicit TimedDraw(GlRenderer& inner) : _inner(inner) {}
    void Draw(const RenderFrame& frame, const MeshLibrary& meshes) override {
        const double wall = WallMillis(), thread = CpuMillis(CLOCK_THREAD_CPUTIME_ID);
        _inner.Draw(frame, meshes);
        submitCpu.push_back(CpuMillis(CLOCK_THREAD_CPUTIME_ID) - thread);
        glFinish();
        drawWall.push_back(WallMillis() - wall);
    }
    bool SaveScreenshot(const std::string& path) override { return _inner.SaveScreenshot(path); }
    void Present() override {}
    int DrawCallsLastFrame() const override { return _inner.DrawCallsLastFrame(); }

    std::vector<double> drawWall, submitCpu;

private:
    GlRenderer& _inner;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_DrawFirstLevel(benchmark::State& state) {
    if (!gWindow.renderer) {
        state.SkipWithError(gWindow.error.c_str());
        return;
    }
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("sleigh-level-draw-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        std::string error;
        auto play = HeadlessPlay::Open(CommandLine::HeadlessAutoplay(1, 1, dataDir.string()), error);
        if (!play) {
            state.SkipWithError(error.c_str());
            break;
        }
        Engine& engine = play->GetEngine();
        TimedDraw timed(*gWindow.renderer);
        // Drawn from the start, as in a window: the course's view meshes and scenery are made only then.
        auto extractor = std::make_unique<RenderExtractor>(engine);
        extractor->SetBackend(&timed);
        engine.AddSystem(std::move(extractor));
        play->Start();
        constexpr long kFrameLimit = 60L * 60;
        std::vector<double> processCpu;
        long calls = 0;
        while (engine.time.frameCount < kFrameLimit) {
            const double before = CpuMillis(CLOCK_PROCESS_CPUTIME_ID);
            const size_t drawn = timed.drawWall.size();
            play->Frame();
            // Only frames of play count: the menu before and the result page after draw other pictures.
            if (play->InGame() && timed.drawWall.size() > drawn) {
                processCpu.push_back(CpuMillis(CLOCK_PROCESS_CPUTIME_ID) - before);
                calls = std::max<long>(calls, timed.DrawCallsLastFrame());
            } else if (!processCpu.empty()) {
                break;
            }
        }
        const size_t first = timed.drawWall.size() - processCpu.size();
        timed.drawWall.erase(timed.drawWall.begin(), timed.drawWall.begin() + static_cast<long>(first));
        timed.submitCpu.erase(timed.submitCpu.begin(), timed.submitCpu.begin() + static_cast<long>(first));
        state.counters["frames"] = static_cast<double>(processCpu.size());
        state.counters["draw_wall_ms"] = Median(timed.drawWall);
        state.counters["submit_cpu_ms"] = Median(timed.submitCpu);
        state.counters["process_cpu_ms"] = Median(processCpu);
        state.counters["draw_calls_max"] = static_cast<double>(calls);
        engine.FindSystem<RenderExtractor>()->SetBackend(nullptr);
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_DrawFirstLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sleigh

int main(int argc, char** argv) {
    using namespace sleigh;
    gWindow = bench::BenchWindow::Open("level_draw_bench");
    if (!gWindow.renderer) {
        std::printf("level_draw_bench: %s; nothing measured\n", gWindow.error.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWindow.renderer.reset();  // before the window that holds its context
    gWindow.window.reset();
    return 0;
}

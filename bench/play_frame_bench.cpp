// One frame of real play with a herd of 1,000 deer: the first level played by the bot, its herd grown to
// 1,000 real deer, then frame after frame the parts of the CPU side are timed apart: the simulation (the
// engine frame: physics, herd, gates, camera, screens, bot), the extraction of what is drawn, and the
// submission of the draw calls to OpenGL. Waiting for the GPU (Mesa's software rasteriser under Xvfb) is
// outside the timed parts. Without a display the submission is skipped and the rest is still measured.
// The frame loop's own allocations (not a worker's, preparing the next level) are counted over all frames
// and over the steady ones apart: a gate passed with 1,000 deer adds deer one by one for many frames, and
// a frame that builds an object allocates it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchWindow.h"
#include "app/HeadlessPlay.h"
#include "backends/gl/GlApi.h"
#include "herd/PlayerSanta.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/RenderExtractor.h"

namespace sleigh {
namespace {

constexpr int kHerd = 1000;
constexpr long kFrameLimit = 60L * 60;

bench::BenchWindow gWindow;

using Clock = std::chrono::steady_clock;
double Micros(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

/// The first level under way, its herd grown to kHerd deer of the real template.
struct PlayScene {
    PlayScene()
        : dataDir(std::filesystem::temp_directory_path() /
                  ("sleigh-play-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dataDir);
        const CommandLine options = CommandLine::HeadlessAutoplay(1, 1, dataDir.string());
        std::string error;
        play = HeadlessPlay::Open(options, error);
        if (!play) {
            std::fprintf(stderr, "play_frame_bench: %s\n", error.c_str());
            return;
        }
        play->Start();
        while (!play->InGame() && play->GetEngine().time.frameCount < kFrameLimit) play->Frame();
        for (int i = 0; i < 60; ++i) play->Frame();  // under way: the first slope
        GrowHerd();
        play->Frame();
    }
    ~PlayScene() {
        play.reset();
        std::filesystem::remove_all(dataDir);
    }

    bool Ready() { return play && play->InGame() && santa; }
    void GrowHerd() {
        Engine& engine = play->GetEngine();
        santa = engine.FindFirstActive<PlayerSanta>();
        if (!santa) return;
        const ObjectTemplate& deer = santa->deer;
        while (static_cast<int>(santa->instantiatedList.size()) < kHerd + 1)  // the sleigh is the first
            santa->instantiatedList.push_back(
                engine.Content().Instantiate(deer, santa->Node().Position(), Quat::Identity()).Node());
        santa->multiplierQuantity = static_cast<int>(santa->instantiatedList.size());
        // The trail holds the last 20 frames of the ball; a column this long only fits on it packed tight,
        // and then every deer is placed every frame.
        santa->distance = 0.01f;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<HeadlessPlay> play;
    Ref<PlayerSanta> santa;
};

void BM_PlayFrameWithThousandDeer(benchmark::State& state) {
    PlayScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the first level did not start");
        return;
    }
    Engine& engine = scene.play->GetEngine();
    RenderExtractor extractor(engine);
    RenderFrame frame;
    extractor.Extract(frame);  // warm up: lists reach their size
    double simulation = 0.0, extraction = 0.0, submission = 0.0;
    long frames = 0, ownAllocations = 0, submitAllocations = 0;
    long steadyFrames = 0, steadyAllocations = 0;
    for (auto _ : state) {
        const uint64_t sceneBefore = engine.SceneVersion();
        const long before = bench::ThreadAllocations();
        const auto start = Clock::now();
        scene.play->Frame();
        const auto simulated = Clock::now();
        extractor.Extract(frame);
        const auto extracted = Clock::now();
        const long extractedAllocations = bench::ThreadAllocations();
        if (gWindow.renderer) gWindow.renderer->Draw(frame, engine.Meshes());
        const auto submitted = Clock::now();
        ownAllocations += extractedAllocations - before;
        // A frame that added or removed objects (a gate growing the herd) allocates them; the rest should
        // not.
        if (engine.SceneVersion() == sceneBefore) {
            ++steadyFrames;
            steadyAllocations += extractedAllocations - before;
        }
        submitAllocations += bench::ThreadAllocations() - extractedAllocations;
        state.SetIterationTime(Micros(start, submitted) * 1e-6);
        if (gWindow.renderer) glFinish();  // the rasteriser's work stays outside the CPU side
        simulation += Micros(start, simulated);
        extraction += Micros(simulated, extracted);
        submission += Micros(extracted, submitted);
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["deer"] = static_cast<double>(scene.santa ? scene.santa->instantiatedList.size() - 1 : 0);
    state.counters["mesh_instances"] = static_cast<double>(frame.meshes.size());
    state.counters["simulation_us"] = simulation / n;
    state.counters["extraction_us"] = extraction / n;
    state.counters["submission_us"] = gWindow.renderer ? submission / n : 0.0;
    state.counters["draw_calls"] = gWindow.renderer ? gWindow.renderer->DrawCallsLastFrame() : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(ownAllocations) / n;
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs_per_steady_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
    // The driver's own allocations count here too (Mesa's shader compiler is C++).
    state.counters["allocs_per_submission"] = static_cast<double>(submitAllocations) / n;
}
BENCHMARK(BM_PlayFrameWithThousandDeer)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sleigh

int main(int argc, char** argv) {
    using namespace sleigh;
    gWindow = bench::BenchWindow::Open("play_frame_bench");
    if (!gWindow.renderer)
        std::printf("play_frame_bench: %s; submission not measured\n", gWindow.error.c_str());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWindow.renderer.reset();  // before the window that holds its context
    gWindow.window.reset();
    return 0;
}

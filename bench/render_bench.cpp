// CPU cost of submitting a play frame to the OpenGL renderer: a course, 1,000 deer of five cubes each, a
// ball, particles, world texts and a small UI. Needs a display; without one it prints a notice and exits 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "BenchWindow.h"
#include "backends/gl/GlApi.h"
#include "platform/render/MeshLibrary.h"

using namespace sleigh;

namespace {

bench::BenchWindow gWindow;

/// A frame shaped like play: the extractor's output, sorted by mesh id.
RenderFrame PlayFrame(const MeshLibrary& library, int deerCubes, const char* deerMesh) {
    RenderFrame frame;
    frame.camera.position = {0.0f, 10.0f, -16.0f};
    frame.camera.rotation = Quat::LookRotation(Vec3{0.0f, -10.0f, 26.0f});
    const MeshId cube = library.Get("cube"), sphere = library.Get("sphere"), cone = library.Get("cone");
    const MeshId deerPart = library.Get(deerMesh);
    for (int i = 0; i < 60; ++i) {
        const float z = -8.0f + static_cast<float>(i) * 4.0f;
        frame.meshes.push_back({cube, Mat4::TRS({0.0f, -0.25f, z}, {}, {10.0f, 0.5f, 4.0f}), {}, {}});
    }
    for (int deer = 0; deer < 1000; ++deer) {
        const Vec3 feet{-4.5f + 0.3f * static_cast<float>(deer % 30), 0.0f, -13.0f + 0.4f * (deer / 30.0f)};
        for (int part = 0; part < deerCubes; ++part) {
            const Vec3 offset{0.0f, 0.15f + 0.15f * static_cast<float>(part),
                              0.05f * static_cast<float>(part)};
            frame.meshes.push_back({deerPart, Mat4::TRS(feet + offset, {}, {0.3f, 0.2f, 0.4f}), {}, {}});
        }
    }
    for (int i = 0; i < 120; ++i) {
        frame.meshes.push_back(
            {cone, Mat4::TRS({i % 2 ? -8.0f : 8.0f, 1.5f, 2.0f * i}, {}, {2, 3, 2}), {}, {}});
    }
    frame.meshes.push_back({sphere, Mat4::TRS({0.0f, 0.6f, 0.0f}, {}, Vec3::One()), {}, {}});
    for (int i = 0; i < 200; ++i) frame.particles.push_back({{0.01f * i, 0.2f, -0.5f}, 0.1f, {}});
    frame.worldTexts.push_back({"x2", Mat4::TRS({-2.5f, 1.2f, 16.0f}, {}, Vec3::One()), 1.8f, {}});
    frame.worldTexts.push_back({"+3", Mat4::TRS({2.5f, 1.2f, 16.0f}, {}, Vec3::One()), 1.8f, {}});
    frame.uiImages.push_back({{100, 60, 340, 90}, {0.9f, 0.3f, 0.2f}, ""});
    frame.uiTexts.push_back({"LEVEL 1", {0, 860, 540, 100}, 56.0f, {}, 0});
    frame.uiTexts.push_back({"TAP TO PLAY", {100, 60, 340, 90}, 40.0f, {}, 0});
    frame.uiOrder = {{UiDraw::Kind::Image, 0}, {UiDraw::Kind::Text, 0}, {UiDraw::Kind::Text, 1}};
    std::stable_sort(frame.meshes.begin(), frame.meshes.end(),
                     [](const MeshInstance& a, const MeshInstance& b) { return a.mesh < b.mesh; });
    return frame;
}

/// Times Draw only; the GPU (llvmpipe on CI) finishes the previous frame outside the timed region.
void RunSubmit(benchmark::State& state, const char* deerMesh) {
    MeshLibrary library = MeshLibrary::WithPrimitives();
    MeshData triangle;
    triangle.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    triangle.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    triangle.indices = {0, 1, 2};
    library.Register("triangle", triangle);
    const RenderFrame frame = PlayFrame(library, static_cast<int>(state.range(0)), deerMesh);
    for (auto _ : state) {
        gWindow.renderer->Draw(frame, library);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = gWindow.renderer->DrawCallsLastFrame();
    state.counters["instances"] = static_cast<double>(frame.meshes.size());
}

/// The play frame: deer of `range(0)` cubes each.
void BM_SubmitFrame(benchmark::State& state) { RunSubmit(state, "cube"); }
/// The same instances with each deer part a single triangle: what is left is the renderer's own per-instance
/// work (sorting check, upload, GL calls), without the software rasteriser's per-vertex cost.
void BM_SubmitFrameOneTriangleParts(benchmark::State& state) { RunSubmit(state, "triangle"); }

BENCHMARK(BM_SubmitFrame)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SubmitFrameOneTriangleParts)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    gWindow = bench::BenchWindow::Open("render_bench");
    if (!gWindow.renderer) {
        std::printf("render_bench skipped: %s\n", gWindow.error.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWindow.renderer.reset();  // before the window that holds its context
    gWindow.window.reset();
    return 0;
}

// render_demo: draws a hand-built frame (course strip, a herd of 1,000 deer, a ball, gates, UI) in the play
// window. --screenshot FILE saves the first frame and exits; --stats prints draw calls and CPU frame time.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/gl/GlRenderer.h"
#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlWindow.h"
#include "platform/render/MeshLibrary.h"

using namespace sleigh;

namespace {

constexpr int kDeerCount = 1000;
constexpr int kStatsFrames = 120;

struct Options {
    // Empty means that no screenshot was asked for.
    std::string screenshot;
    bool stats = false;
};

struct Ids {
    MeshId cube, sphere, cone, cylinder;
};

// The slope is -0.25 + 0.16 * cos(0.08 z), between -0.41 and -0.09, so the track waves but goes
// downhill everywhere.
float TrackHeight(float z) { return -0.25f * z + 2.0f * std::sin(z * 0.08f); }

Vec3 TrackPoint(float x, float z) { return {x, TrackHeight(z), z}; }

/// Tilt of the track at z: positive pitch tilts forward downwards.
Quat TrackTilt(float z) {
    // The two samples are one unit apart, so their difference is already the slope. A drop of 0.25
    // gives atan = -14 degrees, and the minus sign turns it into a forward pitch of +14.
    const float slope = (TrackHeight(z + 0.5f) - TrackHeight(z - 0.5f));
    return Quat::Euler(-std::atan(slope) * 57.29578f, 0.0f, 0.0f);
}

void AddBox(RenderFrame& frame, MeshId cube, Vec3 position, Quat rotation, Vec3 size, Rgba color, Rgba dim) {
    frame.meshes.push_back({cube, Mat4::TRS(position, rotation, size), color, dim});
}

// Lays 60 segments from z = -8 to z = 228, each with one slab, two rails and two trees of two
// meshes: 60 * 7 = 420 meshes. The course does not depend on time, so it is the same in each
// frame.
void AddCourse(RenderFrame& frame, const Ids& ids) {
    const Rgba snow{0.96f, 0.97f, 1.0f}, snowDim{0.62f, 0.72f, 0.9f};
    const Rgba red{0.9f, 0.15f, 0.15f}, redDim{0.5f, 0.05f, 0.1f};
    const Rgba pine{0.15f, 0.5f, 0.3f}, pineDim{0.05f, 0.22f, 0.2f};
    const Rgba bark{0.45f, 0.3f, 0.2f}, barkDim{0.25f, 0.15f, 0.12f};
    for (int i = 0; i < 60; ++i) {
        const float z = -8.0f + static_cast<float>(i) * 4.0f;
        const Quat tilt = TrackTilt(z);
        // The slab is sunk by half its thickness to bring its top to the track height. Its length
        // of 4.05 exceeds the spacing of 4, so neighbours overlap and leave no gap where the tilt
        // changes.
        AddBox(frame, ids.cube, TrackPoint(0.0f, z) - Vec3{0, 0.25f, 0}, tilt, {10.0f, 0.5f, 4.05f}, snow,
               snowDim);
        // The slab ends at 5 on either side; a rail 0.4 wide centred at 5.2 starts right there.
        for (float side : {-5.2f, 5.2f}) {
            const Rgba& c = i % 2 == 0 ? red : snow;
            AddBox(frame, ids.cube, TrackPoint(side, z) + Vec3{0, 0.3f, 0}, tilt, {0.4f, 0.6f, 4.0f}, c,
                   i % 2 == 0 ? redDim : snowDim);
            // The sine of z scatters the trees between about 6.8 and 9.8 from the middle, without
            // random numbers that would make them jump from frame to frame.
            const Vec3 tree = TrackPoint(side * 1.6f + std::sin(z) * 1.5f, z);
            frame.meshes.push_back(
                {ids.cylinder, Mat4::TRS(tree + Vec3{0, 0.5f, 0}, {}, {0.4f, 1.0f, 0.4f}), bark, barkDim});
            frame.meshes.push_back(
                {ids.cone, Mat4::TRS(tree + Vec3{0, 2.2f, 0}, {}, {2.2f, 3.0f, 2.2f}), pine, pineDim});
        }
    }
}

/// A deer of five cubes: body, neck and head, and two leg slabs.
void AddDeer(RenderFrame& frame, MeshId cube, Vec3 feet, float yaw) {
    const Rgba fur{0.62f, 0.4f, 0.22f}, furDim{0.3f, 0.17f, 0.12f};
    const Rgba dark{0.3f, 0.2f, 0.12f}, darkDim{0.15f, 0.08f, 0.06f};
    const Quat turn = Quat::Euler(0.0f, yaw, 0.0f);
    auto part = [&](Vec3 offset, Vec3 size, Rgba c, Rgba d) {
        // The offset is turned as well as the part, so the whole deer swings around its feet as
        // one body.
        frame.meshes.push_back({cube, Mat4::TRS(feet + turn * offset, turn, size), c, d});
    };
    // Heights are measured from the feet: the legs reach from 0 to 0.3 and the body starts at
    // 0.295, so the parts touch.
    part({0, 0.42f, 0}, {0.3f, 0.25f, 0.55f}, fur, furDim);
    part({0, 0.62f, 0.28f}, {0.16f, 0.3f, 0.16f}, fur, furDim);
    part({0, 0.76f, 0.38f}, {0.18f, 0.16f, 0.26f}, fur, furDim);
    part({0, 0.15f, 0.2f}, {0.26f, 0.3f, 0.08f}, dark, darkDim);
    part({0, 0.15f, -0.2f}, {0.26f, 0.3f, 0.08f}, dark, darkDim);
}

/// The herd follows the ball: a crowd spread over the track behind it.
void AddHerd(RenderFrame& frame, MeshId cube, float ballZ, float time) {
    // The seed starts over on each call, so a deer keeps its place in the herd from one frame to
    // the next.
    uint32_t seed = 12345u;
    auto random01 = [&seed] {
        // Unsigned arithmetic wraps around by definition. The shift keeps the upper 24 bits, which
        // a float holds exactly, and dividing by 2^24 gives a value from 0 up to but not including
        // 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < kDeerCount; ++i) {
        // Each deer takes three numbers in the order x, z, yaw; adding or moving a draw rearranges
        // the whole herd. x stays within 4.5 of the middle, inside the slab's half width of 5.
        const float x = -4.5f + 9.0f * random01();
        const float z = ballZ - 1.5f - 13.0f * random01();
        // A fixed heading within 20 degrees plus a sway of 5; using the index as phase keeps the
        // deer from swaying in step.
        const float yaw = (random01() - 0.5f) * 40.0f + std::sin(time * 3.0f + static_cast<float>(i)) * 5.0f;
        AddDeer(frame, cube, TrackPoint(x, z), yaw);
    }
}

void AddGate(RenderFrame& frame, const Ids& ids, float x, float z, const char* label, Rgba color, Rgba dim) {
    const Vec3 base = TrackPoint(x, z);
    AddBox(frame, ids.cube, base + Vec3{0, 1.2f, 0}, {}, {4.4f, 2.4f, 0.15f}, color, dim);
    WorldTextDraw text;
    text.text = label;
    // The panel's near face is at -0.075, so the label at -0.12 floats just in front of it on the
    // camera's side.
    text.model = Mat4::TRS(base + Vec3{0, 1.25f, -0.12f}, {}, Vec3::One());
    text.fontSize = 1.8f;
    text.color = Rgba::White();
    frame.worldTexts.push_back(text);
}

void AddUi(RenderFrame& frame, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    auto image = [&](UiRectPx rect, Rgba color, const char* sprite) {
        // The index is taken before the push, when the size equals the place the new item will
        // get. Swapping the two lines would point one past it. The shared order list keeps the
        // sequence between images and texts, which live in separate arrays.
        frame.uiOrder.push_back({UiDraw::Kind::Image, static_cast<uint32_t>(frame.uiImages.size())});
        frame.uiImages.push_back({rect, color, sprite});
    };
    auto text = [&](const char* s, UiRectPx rect, float size, Rgba color, int align) {
        frame.uiOrder.push_back({UiDraw::Kind::Text, static_cast<uint32_t>(frame.uiTexts.size())});
        frame.uiTexts.push_back({s, rect, size, color, align});
    };
    image({0.0f, h - 0.1f * h, w, 0.1f * h}, {0.1f, 0.15f, 0.3f, 0.55f}, "");
    text("LEVEL 1", {0.0f, h - 0.1f * h, w, 0.1f * h}, 0.06f * h, Rgba::White(), 0);
    // Both sides use the height, so the icon stays square whatever the window's shape.
    image({0.04f * w, h - 0.165f * h, 0.055f * h, 0.055f * h}, {1.0f, 0.8f, 0.2f}, "round");
    text("125", {0.04f * w + 0.065f * h, h - 0.165f * h, 0.3f * w, 0.055f * h}, 0.04f * h, Rgba::White(), -1);
    const UiRectPx button{0.2f * w, 0.06f * h, 0.6f * w, 0.09f * h};
    // The shadow goes in before the button, and the caption after it, so that they stack in that
    // order.
    image({button.x + 6, button.y - 6, button.width, button.height}, {0.0f, 0.0f, 0.0f, 0.3f}, "");
    image(button, {0.95f, 0.35f, 0.2f}, "");
    text("TAP TO PLAY", button, 0.045f * h, Rgba::White(), 0);
}

void BuildFrame(RenderFrame& frame, const Ids& ids, int width, int height, float time) {
    // The helpers below only append, so without this the previous frame's items would pile up.
    frame.Clear();
    const float ballZ = 4.0f + time * 2.0f;
    const Vec3 ball = TrackPoint(std::sin(time) * 1.5f, ballZ) + Vec3{0, 0.6f, 0};
    // The camera trails the ball by 16 units at 10 above the track and looks at a point 10 ahead
    // of it. It ignores the ball's sideways swing, so the ball moves within the picture.
    const Vec3 eye = TrackPoint(0.0f, ballZ - 16.0f) + Vec3{0, 10.0f, 0};
    frame.camera.position = eye;
    frame.camera.rotation = Quat::LookRotation(TrackPoint(0.0f, ballZ + 10.0f) - eye);
    frame.camera.fieldOfView = 60.0f;

    AddCourse(frame, ids);
    frame.meshes.push_back(
        {ids.sphere, Mat4::TRS(ball, {}, Vec3{1.2f, 1.2f, 1.2f}), {0.85f, 0.1f, 0.2f}, {0.4f, 0.02f, 0.12f}});
    AddHerd(frame, ids.cube, ballZ, time);
    // The gates keep 16 units ahead of the ball, so it never reaches them. Each is 4.4 wide at 2.5
    // from the middle, which leaves a gap of 0.6 between them.
    AddGate(frame, ids, -2.5f, ballZ + 16.0f, "x2", {0.2f, 0.55f, 1.0f}, {0.1f, 0.25f, 0.6f});
    AddGate(frame, ids, 2.5f, ballZ + 16.0f, "+3", {0.25f, 0.8f, 0.35f}, {0.1f, 0.4f, 0.2f});
    for (int i = 0; i < 200; ++i) {
        // Each particle turns 2.39996 radians, about 137.5 degrees, from the last while the radius
        // grows from 0.3 to 2.29, which spreads them without visible spokes. The negated absolute
        // sine keeps them at least 0.6 behind the ball's centre.
        const float a = static_cast<float>(i) * 2.39996f, r = 0.3f + 0.01f * static_cast<float>(i);
        frame.particles.push_back({ball + Vec3{std::cos(a) * r, -0.4f + 0.004f * static_cast<float>(i),
                                               -std::abs(std::sin(a)) * r - 0.6f},
                                   0.12f,
                                   {1.0f, 1.0f, 1.0f, 0.8f}});
    }
    AddUi(frame, width, height);
}

bool ParseArgs(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --screenshot with no file name after it fails this test and ends in the usage message;
        // otherwise the name is consumed here so the loop does not read it as an option.
        if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--stats") {
            options.stats = true;
        } else {
            std::fprintf(stderr, "usage: render_demo [--screenshot FILE] [--stats]\n");
            return false;
        }
    }
    return true;
}

// Times building and submitting separately over a fixed number of frames. The counts printed at
// the end describe the last frame alone, since each build clears the one before: 420 course
// meshes, 5,000 for the deer, the ball and two gates make 5,423.
void PrintStats(GlRenderer& renderer, RenderFrame& frame, const Ids& ids, const MeshLibrary& library,
                SdlWindow& window) {
    using Clock = std::chrono::steady_clock;
    double buildMs = 0.0, drawMs = 0.0;
    for (int i = 0; i < kStatsFrames; ++i) {
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        const auto start = Clock::now();
        // Time comes from the frame index, not the clock, so each run measures the same scenes.
        BuildFrame(frame, ids, w, h, static_cast<float>(i) / 60.0f);
        const auto built = Clock::now();
        renderer.Draw(frame, library);
        const auto drawn = Clock::now();
        // Presenting is kept outside both timers, so waiting for the display does not count as CPU
        // work.
        renderer.Present();
        buildMs += std::chrono::duration<double, std::milli>(built - start).count();
        drawMs += std::chrono::duration<double, std::milli>(drawn - built).count();
    }
    std::printf("instances: %zu meshes, %zu particles, %zu world texts, %zu UI items\n", frame.meshes.size(),
                frame.particles.size(), frame.worldTexts.size(), frame.uiOrder.size());
    std::printf("draw calls per frame: %d\n", renderer.DrawCallsLastFrame());
    std::printf("CPU per frame (mean of %d): build %.3f ms, submit %.3f ms\n", kStatsFrames,
                buildMs / kStatsFrames, drawMs / kStatsFrames);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) return 2;
    SdlWindowOptions windowOptions;
    windowOptions.title = "Sleighride render demo";
    // Vertical sync would hold the measured frames to the display's rate.
    windowOptions.vsync = !options.stats;
    SdlWindow::CreateResult opened = SdlWindow::Create(windowOptions);
    if (!opened.window) {
        std::fprintf(stderr, "render_demo: %s\n", opened.error.c_str());
        return 1;
    }
    SdlWindow& window = *opened.window;
    SdlInput input;
    window.AttachInput(&input);
    // Created after the window and so destroyed before it, as locals go in reverse order; the
    // renderer works on that window's handle.
    GlRenderer::CreateResult created = GlRenderer::Create(window.Handle());
    if (!created.renderer) {
        std::fprintf(stderr, "render_demo: %s\n", created.error.c_str());
        return 1;
    }
    GlRenderer& renderer = *created.renderer;

    MeshLibrary library = MeshLibrary::WithPrimitives();
    const Ids ids{library.Get("cube"), library.Get("sphere"), library.Get("cone"), library.Get("cylinder")};
    RenderFrame frame;
    // The measurement runs first and the loop below still draws one frame, so --stats and
    // --screenshot can be combined.
    if (options.stats) PrintStats(renderer, frame, ids, library, window);

    long frameNumber = 0;
    InputSnapshot snapshot;
    while (window.PumpEvents()) {
        // Counting starts at 1, so a screenshot shows the scene at 1/60 s on each run; its size
        // follows the polled screen.
        input.Poll(++frameNumber, snapshot);
        BuildFrame(frame, ids, snapshot.screenWidth, snapshot.screenHeight,
                   static_cast<float>(frameNumber) / 60.0f);
        renderer.Draw(frame, library);
        if (!options.screenshot.empty()) {
            // Taken before Present, because the back buffer's contents are not guaranteed after a
            // swap. The exit code tells a calling script whether the file was written.
            const bool saved = renderer.SaveScreenshot(options.screenshot);
            if (saved) std::printf("saved %s\n", options.screenshot.c_str());
            return saved ? 0 : 1;
        }
        if (options.stats) return 0;
        renderer.Present();
    }
    return 0;
}

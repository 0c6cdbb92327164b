#include "app/WindowedRunner.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "app/TimedBackend.h"
#include "backends/gl/GlRenderer.h"
#include "backends/openal/OpenAlAudio.h"
#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlRumble.h"
#include "backends/sdl/SdlWindow.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/haptics/HapticsService.h"
#include "platform/render/RenderExtractor.h"
#include "platform/sdk/SocialSdk.h"

namespace sleigh {
namespace {

using Seconds = std::chrono::duration<double>;

/// Prints once a second: frames per second, the CPU time of a frame split into the game's own work
/// (simulation and extraction), the draw submission and the buffer swap, and the draw calls.
class StatsLine {
public:
    void Frame(double gameSeconds, double drawSeconds, double presentSeconds, int drawCalls) {
        ++_frames;
        _game += gameSeconds;
        _draw += drawSeconds;
        _present += presentSeconds;
        _drawCalls = drawCalls;
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = Seconds(now - _since).count();
        if (elapsed < 1.0) return;
        const double perFrame = 1000.0 / _frames;
        std::printf("fps %.1f  frame %.2f ms (game %.2f, draw %.2f, present %.2f)  draw calls %d\n",
                    _frames / elapsed, (_game + _draw + _present) * perFrame, _game * perFrame,
                    _draw * perFrame, _present * perFrame, _drawCalls);
        std::fflush(stdout);
        _frames = 0;
        _game = _draw = _present = 0.0;
        _since = now;
    }

private:
    std::chrono::steady_clock::time_point _since = std::chrono::steady_clock::now();
    int _frames = 0;
    double _game = 0.0;
    double _draw = 0.0;
    double _present = 0.0;
    int _drawCalls = 0;
};

}  // namespace

int RunWindowed(GameSession& session) {
    Engine& engine = session.GetEngine();
    const CommandLine& options = session.Options();

    auto created = SdlWindow::Create();
    if (!created.window) {
        std::fprintf(stderr, "sleighride: %s\n", created.error.c_str());
        return 2;
    }
    SdlWindow& window = *created.window;
    auto gl = GlRenderer::Create(window.Handle());
    if (!gl.renderer) {
        std::fprintf(stderr, "sleighride: %s\n", gl.error.c_str());
        return 2;
    }
    SdlInput sdlInput;
    window.AttachInput(&sdlInput);
    SdlRumble rumble(sdlInput);
    engine.Haptics().SetBackend(&rumble);
    std::string audioError;
    std::unique_ptr<OpenAlAudio> audio = OpenAlAudio::Open(&audioError);
    if (audio) {
        engine.Audio().SetBackend(audio.get());
    } else {
        Log::Warning("no sound device (" + audioError + "); playing without sound");
    }
    window.SetShownCallback([&engine](bool shown) { engine.Social().NotifyGameShown(shown); });

    TimedBackend backend(*gl.renderer);
    auto ownedExtractor = std::make_unique<RenderExtractor>(engine);
    RenderExtractor& extractor = *ownedExtractor;
    extractor.SetBackend(&backend);  // draws the frame at the end of every engine frame
    engine.AddSystem(std::move(ownedExtractor));

    RunDriver driver(session, &sdlInput);
    engine.SetInputSource(&driver.Input());
    RealClock clock;
    StatsLine stats;
    bool screenshotTaken = options.screenshot.empty();
    session.Start();
    while (window.PumpEvents() && !driver.Finished()) {
        const auto frameStart = std::chrono::steady_clock::now();
        engine.RunFrame(clock);
        driver.AfterFrame();
        const double frameSeconds = Seconds(std::chrono::steady_clock::now() - frameStart).count();
        if (!screenshotTaken && engine.time.time >= options.screenshotAt) {
            screenshotTaken = true;
            if (backend.SaveScreenshot(options.screenshot))
                Log::Info("screenshot saved to " + options.screenshot);
        }
        backend.Present();
        if (options.stats)
            stats.Frame(frameSeconds - backend.DrawSeconds(), backend.DrawSeconds(), backend.PresentSeconds(),
                        backend.DrawCallsLastFrame());
        const int target = engine.time.targetFrameRate;
        if (target > 0) {
            const double budget = 1.0 / target;
            const double spent = Seconds(std::chrono::steady_clock::now() - frameStart).count();
            if (spent < budget) std::this_thread::sleep_for(Seconds(budget - spent));
        }
    }
    extractor.SetBackend(nullptr);  // the window and its renderer end with this function
    engine.Audio().SetBackend(nullptr);
    engine.Haptics().SetBackend(nullptr);
    return driver.Finish();
}

}  // namespace sleigh

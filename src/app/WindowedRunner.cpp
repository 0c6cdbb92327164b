#include "app/WindowedRunner.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/GameSession.h"
#include "app/PlayBackends.h"
#include "app/RunDriver.h"
#include "app/RunTape.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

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

/// Another input (the bot's) given the window's size, as the window's own input gives it, so the game lays
/// out and the bot aims for the window it is drawn in.
class InWindow : public InputSource {
public:
    InWindow(InputSource& inner, const SdlInput& window) : _inner(inner), _window(window) {}
    void Poll(long frame, InputSnapshot& out) override {
        _inner.Poll(frame, out);
        out.screenWidth = _window.PixelWidth();
        out.screenHeight = _window.PixelHeight();
    }

private:
    InputSource& _inner;
    const SdlInput& _window;
};

/// The window as the options ask: a replay opens at the size its recording was played at, so the picture
/// matches the layout the recorded input was given.
SdlWindowOptions WindowOptions(const GameSession& session) {
    const CommandLine& options = session.Options();
    SdlWindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.fullscreen = options.fullscreen;
    window.fitToDisplay = !options.windowSizeGiven;
    if (const InputRecording* replay = session.Replay(); replay && !options.windowSizeGiven) {
        window.width = replay->input.front().value.screenWidth;
        window.height = replay->input.front().value.screenHeight;
        window.fitToDisplay = false;
    }
    return window;
}

}  // namespace

int RunWindowed(GameSession& session) {
    Engine& engine = session.GetEngine();
    const CommandLine& options = session.Options();
    auto opened = PlayBackends::Open(engine, WindowOptions(session));
    if (!opened.backends) {
        std::fprintf(stderr, "sleighride: %s\n", opened.error.c_str());
        return 2;
    }
    PlayBackends& play = *opened.backends;
    TimedBackend& backend = play.Renderer();
    RealClock clock;
    RunDriver driver(session, &play.Input());
    InWindow input(driver.Input(), play.Input());
    RunTape tape(session, input, clock);
    play.Window().SetShownCallback([&tape](bool shown) { tape.WindowShown(shown); });
    engine.SetInputSource(&tape);
    StatsLine stats;
    bool screenshotTaken = options.screenshot.empty();
    session.Start();
    while (play.Window().PumpEvents() && !driver.Finished() && !tape.Ended()) {
        const auto frameStart = std::chrono::steady_clock::now();
        engine.RunFrame(tape);
        driver.AfterFrame();
        if (!tape.AfterFrame()) break;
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
    engine.SetInputSource(nullptr);
    return tape.Finish(driver);
}

}  // namespace sleigh

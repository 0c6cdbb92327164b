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

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/core/Preferences.h"
#include "platform/core/TextFile.h"

#include <memory>
#endif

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

/// One run in the window, a frame at a time: the desktop loop paces it to the target frame rate, the
/// browser calls it once per animation frame.
class WindowedRun {
public:
    /// `fixedFrames`: every frame lasts 1/60 s whatever the wall clock says, so a bot's run is the one the
    /// headless build plays.
    WindowedRun(GameSession& session, PlayBackends& play, bool fixedFrames)
        : _session(session),
          _play(play),
          _clock(fixedFrames ? static_cast<Clock&>(_fixedClock) : _realClock),
          _driver(session, &play.Input()),
          _input(_driver.Input(), play.Input()),
          _tape(session, _input, _clock),
          _screenshotTaken(session.Options().screenshot.empty()) {
        _play.Window().SetShownCallback([this](bool shown) { _tape.WindowShown(shown); });
        session.GetEngine().SetInputSource(&_tape);
        session.Start();
    }
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    /// Handles the window's events and runs one frame; false once the run is over (the window closed,
    /// the level budget played, the replay ended or went out of step).
    bool Frame() {
        if (!_play.Window().PumpEvents() || _driver.Finished() || _tape.Ended()) return false;
        Engine& engine = _session.GetEngine();
        const CommandLine& options = _session.Options();
        TimedBackend& backend = _play.Renderer();
        const auto frameStart = std::chrono::steady_clock::now();
        engine.RunFrame(_tape);
        _driver.AfterFrame();
        if (!_tape.AfterFrame()) return false;
        const double frameSeconds = Seconds(std::chrono::steady_clock::now() - frameStart).count();
        if (!_screenshotTaken && engine.time.time >= options.screenshotAt) {
            _screenshotTaken = true;
            if (backend.SaveScreenshot(options.screenshot))
                Log::Info("screenshot saved to " + options.screenshot);
        }
        backend.Present();
        if (options.stats)
            _stats.Frame(frameSeconds - backend.DrawSeconds(), backend.DrawSeconds(),
                         backend.PresentSeconds(), backend.DrawCallsLastFrame());
        return true;
    }

    /// Ends the run (writes the recording and the report); returns the process exit code.
    int Finish() {
        _session.GetEngine().SetInputSource(nullptr);
        return _tape.Finish(_driver);
    }

private:
    GameSession& _session;
    PlayBackends& _play;
    RealClock _realClock;
    ManualClock _fixedClock;
    Clock& _clock;
    RunDriver _driver;
    InWindow _input;
    RunTape _tape;
    StatsLine _stats;
    bool _screenshotTaken;
};

}  // namespace

int RunWindowed(GameSession& session) {
    Engine& engine = session.GetEngine();
    auto opened = PlayBackends::Open(engine, WindowOptions(session));
    if (!opened.backends) {
        std::fprintf(stderr, "sleighride: %s\n", opened.error.c_str());
        return 2;
    }
    WindowedRun run(session, *opened.backends, false);
    for (;;) {
        const auto frameStart = std::chrono::steady_clock::now();
        if (!run.Frame()) break;
        const int target = engine.time.targetFrameRate;
        if (target > 0) {
            const double budget = 1.0 / target;
            const double spent = Seconds(std::chrono::steady_clock::now() - frameStart).count();
            if (spent < budget) std::this_thread::sleep_for(Seconds(budget - spent));
        }
    }
    return run.Finish();
}

#ifdef __EMSCRIPTEN__
namespace {

/// The run the page plays; it lives as long as the page (the last frame stays on the canvas).
struct PageRun {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<PlayBackends> play;
    std::unique_ptr<WindowedRun> run;
    long writes = 0;  ///< the files written (preferences, best runs' ghosts) already handed to the page
    bool ended = false;
};

PageRun* g_page = nullptr;

/// The page copies the data folder into the browser's storage after every file written there.
void KeepWrittenFiles() {
    const long writes = TextFile::Writes();
    if (writes == g_page->writes) return;
    g_page->writes = writes;
    EM_ASM({
        if (Module.onPreferencesWritten) Module.onPreferencesWritten();
    });
}

/// The page shows the presses the game took, so a test can tell a tap from a tap taken twice.
void ShowPresses() {
    const SdlInput& input = g_page->play->Input();
    // One value a call: a comma inside the braces would split the macro's arguments.
    EM_ASM({ Module.presses = {}; });
    EM_ASM({ Module.presses.mouse = $0; }, input.MousePresses());
    EM_ASM({ Module.presses.touch = $0; }, input.TouchPresses());
}

void PageFrame() {
    if (g_page->ended) return;
    const bool more = g_page->run->Frame();
    KeepWrittenFiles();
    ShowPresses();
    if (more) return;
    g_page->ended = true;
    emscripten_cancel_main_loop();
    const int code = g_page->run->Finish();
    // No frame follows to write the last changes: the page is left as it is, maybe for a long time.
    g_page->session->GetEngine().Prefs().Flush();
    KeepWrittenFiles();
    EM_ASM(
        {
            if (Module.onRunEnded) Module.onRunEnded($0);
        },
        code);
}

}  // namespace

int RunInPage(std::unique_ptr<GameSession> session) {
    auto opened = PlayBackends::Open(session->GetEngine(), WindowOptions(*session));
    if (!opened.backends) {
        std::fprintf(stderr, "sleighride: %s\n", opened.error.c_str());
        return 2;
    }
    g_page = new PageRun;
    g_page->session = std::move(session);
    g_page->play = std::move(opened.backends);
    // A bot's run steps 1/60 s a frame, as headless: the page then shows the run the headless build plays.
    const bool fixedFrames = g_page->session->Options().autoplay;
    g_page->run = std::make_unique<WindowedRun>(*g_page->session, *g_page->play, fixedFrames);
    g_page->writes = TextFile::Writes();
    // One engine frame per animation frame; main returns and the runtime stays for the loop.
    emscripten_set_main_loop(PageFrame, 0, 0);
    return 0;
}

/// The page was hidden (another tab, the phone locked) or shown again; hidden also writes the progress
/// at once, since a hidden page gets no frames and may be closed without another.
extern "C" EMSCRIPTEN_KEEPALIVE void sleigh_page_hidden(int hidden) {
    if (!g_page || g_page->ended) return;
    g_page->play->Window().SetShown(hidden == 0);
    if (hidden) g_page->session->GetEngine().Prefs().Flush();
    KeepWrittenFiles();
}
#endif

}  // namespace sleigh

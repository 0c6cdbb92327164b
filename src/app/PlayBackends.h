#pragma once
#include <memory>
#include <string>

#include "app/TimedBackend.h"
#include "backends/gl/GlRenderer.h"
#include "backends/openal/OpenAlAudio.h"
#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlRumble.h"
#include "backends/sdl/SdlWindow.h"

namespace sleigh {

class Engine;
class RenderExtractor;

/// The backends of play, attached to an engine: the SDL window with its input and gamepad rumble, the
/// OpenGL renderer (timed, drawn by a render extractor at the end of every frame) and OpenAL sound when a
/// device opens. The destructor detaches every one of them from the engine before they close, so a run
/// may end at any point; the engine must outlive this.
class PlayBackends {
public:
    struct OpenResult {
        std::unique_ptr<PlayBackends> backends;  ///< null on failure
        std::string error;                       ///< why, for the user
    };

    /// Opens the window and the renderer (failing without them) and sound (silent without it).
    [[nodiscard]] static OpenResult Open(Engine& engine, const SdlWindowOptions& window);
    ~PlayBackends();
    PlayBackends(const PlayBackends&) = delete;
    PlayBackends& operator=(const PlayBackends&) = delete;

    SdlWindow& Window() { return *_window; }
    SdlInput& Input() { return *_input; }
    TimedBackend& Renderer() { return *_timed; }

private:
    explicit PlayBackends(Engine& engine) : _engine(engine) {}
    void AttachSound();
    void AttachRenderer();

    Engine& _engine;
    // Declared in opening order, so they close in the reverse one: the window last.
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<GlRenderer> _gl;
    std::unique_ptr<TimedBackend> _timed;
    std::unique_ptr<SdlInput> _input;
    std::unique_ptr<SdlRumble> _rumble;
    std::unique_ptr<OpenAlAudio> _audio;
    RenderExtractor* _extractor = nullptr;  ///< owned by the engine
};

}  // namespace sleigh

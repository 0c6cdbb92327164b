#include "backends/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "backends/sdl/GlVersion.h"
#include "backends/sdl/SdlInput.h"

namespace sleigh {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// The browser build draws with WebGL2 (OpenGL ES 3.0) and GLSL ES shaders, the desktop one with GL 3.3 core.
#ifdef __EMSCRIPTEN__
constexpr bool kEsContext = true;
constexpr const char* kWantedGl = "WebGL2 (OpenGL ES 3.0)";
#else
constexpr bool kEsContext = false;
constexpr const char* kWantedGl = "OpenGL 3.3";
#endif

void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kEsContext ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kEsContext ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

/// The current context's version, read through SDL so this library needs no GL link.
std::optional<GlVersion> CurrentGlVersion() {
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* text = getString ? reinterpret_cast<const char*>(getString(GL_VERSION)) : nullptr;
    if (!text) return std::nullopt;
    return GlVersion::Parse(text);
}

/// The version the driver gives when no particular context is asked for, for the error message.
std::string FoundGlVersion(SDL_Window* window) {
    SDL_GL_ResetAttributes();
    SDL_GLContext probe = SDL_GL_CreateContext(window);
    if (!probe) return std::string("none: ") + SDL_GetError();
    const auto version = CurrentGlVersion();
    const std::string found = version
                                  ? std::string(version->es ? "ES " : "") + std::to_string(version->major) +
                                        "." + std::to_string(version->minor)
                                  : std::string("unknown");
    SDL_GL_DeleteContext(probe);
    return found;
}

bool HasRendererGl(SDL_Window* window, SDL_GLContext context) {
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) return false;
    const auto version = CurrentGlVersion();
    return version && version->Suffices(kEsContext);
}

/// SDL quietly falls back to an invisible driver when no display exists; only take it when asked for by name
/// (SDL_VIDEODRIVER=offscreen renders without a display, e.g. for screenshots).
bool FellBackToInvisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return invisible && !SDL_GetHint(SDL_HINT_VIDEODRIVER);
}

/// libwayland prints an error of its own when it has no runtime folder to find the compositor in, so SDL is
/// kept from trying Wayland then; the other drivers keep SDL's order. The invisible drivers stay out of the
/// list: they are only taken when asked for by name.
void SkipUnreachableWayland() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) return;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if ((display && display[0] == '/') || (runtime && runtime[0] == '/')) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "wayland" || name == "offscreen" || name == "dummy") continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

/// Shrinks the requested size to fit the display (with a margin for decorations), keeping the aspect.
void FitToDisplay(int& width, int& height) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
    const float scale = std::min({1.0f, 0.95f * static_cast<float>(bounds.w) / static_cast<float>(width),
                                  0.95f * static_cast<float>(bounds.h) / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
}

}  // namespace

SdlWindow::CreateResult SdlWindow::Create(const SdlWindowOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        return {nullptr, "window size " + std::to_string(options.width) + "x" +
                             std::to_string(options.height) + " is not positive"};
    }
    SkipUnreachableWayland();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        return {nullptr, std::string("no display (") + SDL_GetError() + "); run with --headless"};
    }
    if (FellBackToInvisibleDriver()) {
        const std::string driver = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(kSubsystems);
        return {nullptr, "no display (SDL found only its " + driver + " driver); run with --headless"};
    }
    // Game controllers are optional: play goes on without them.
    const bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers) std::fprintf(stderr, "sleighride: no game controller support: %s\n", SDL_GetError());
    const Uint32 subsystems = kSubsystems | (controllers ? SDL_INIT_GAMECONTROLLER : 0u);
    int width = options.width, height = options.height;
    if (options.fitToDisplay) FitToDisplay(width, height);
    // Opened at the display's size: without a window manager to honour the full-screen request the window
    // would keep its own size while SDL reports the display's.
    SDL_DisplayMode desktop;
    if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        width = desktop.w;
        height = desktop.h;
    }
    RequestCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        std::string error = std::string("no display (") + SDL_GetError() + "); run with --headless";
        SDL_QuitSubSystem(subsystems);
        return {nullptr, error};
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!HasRendererGl(window, context)) {
        if (context) SDL_GL_DeleteContext(context);
        std::string error = std::string(kWantedGl) + " not available (found " + FoundGlVersion(window) + ")";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(subsystems);
        return {nullptr, error};
    }
    // Adaptive vsync first, then plain vsync; running without is fine.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return {std::unique_ptr<SdlWindow>(new SdlWindow(window, context, subsystems)), {}};
}

SdlWindow::SdlWindow(SDL_Window* window, void* context, uint32_t subsystems)
    : _window(window), _context(context), _subsystems(subsystems) {}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(_subsystems);
}

bool SdlWindow::PumpEvents() {
    UpdateInputSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                _open = false;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(event);
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
                break;
            default:
                break;
        }
        if (_input) _input->HandleEvent(event);
    }
    return _open;
}

void SdlWindow::HandleWindowEvent(const SDL_Event& event) {
    if (event.window.windowID != SDL_GetWindowID(_window)) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _open = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            SetShown(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            SetShown(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateInputSize();
            break;
        default:
            break;
    }
}

void SdlWindow::SetShown(bool shown) {
    if (shown == _shown) return;
    _shown = shown;
    if (_shownCallback) _shownCallback(shown);
}

void SdlWindow::UpdateInputSize() const {
    if (!_input) return;
    int pixelW = 0, pixelH = 0, pointW = 0, pointH = 0;
    DrawableSize(pixelW, pixelH);
    WindowSize(pointW, pointH);
    _input->SetScreenSize(pointW, pointH, pixelW, pixelH);
}

void SdlWindow::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "sleighride: cannot toggle full screen: %s\n", SDL_GetError());
    }
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void SdlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(_window, &width, &height); }

}  // namespace sleigh

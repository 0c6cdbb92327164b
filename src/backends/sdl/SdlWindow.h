#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace sleigh {

class SdlInput;

/// How the play window opens.
struct SdlWindowOptions {
    std::string title = "Sleighride";
    int width = 540;   ///< window points
    int height = 960;  ///< window points
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool fitToDisplay = true;  ///< shrink the size to fit the display, keeping the aspect ratio
};

/// The SDL2 window with its OpenGL 3.3 core context (WebGL2 in the browser build). Owns SDL's video, events
/// and game-controller subsystems for its lifetime: destroy the renderer and the input before it.
class SdlWindow {
public:
    struct CreateResult {
        std::unique_ptr<SdlWindow> window;  ///< null on failure
        std::string error;                  ///< why creation failed, for the user
    };

    /// Opens the window and makes its context current. Fails with "no display ..." or
    /// "OpenGL 3.3 not available (found X.Y)" ("WebGL2 (OpenGL ES 3.0) not available" in the browser).
    [[nodiscard]] static CreateResult Create(const SdlWindowOptions& options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Handles every pending event (F11, resize, focus, close) and forwards them to the input, if one is
    /// attached. Returns false once the window has been closed.
    bool PumpEvents();
    /// Input that receives every event and the current pixel size; may be null.
    void AttachInput(SdlInput* input) { _input = input; }
    /// Called with false when the window loses focus or is minimised, true when it is back.
    void SetShownCallback(std::function<void(bool shown)> callback) { _shownCallback = std::move(callback); }

    /// The window is shown or hidden (SDL's window events, or a browser page's visibility); the shown
    /// callback hears each change once.
    void SetShown(bool shown);
    void ToggleFullscreen();
    /// Size of the GL drawable in pixels (larger than the window on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    /// Size of the window in points (the unit of SDL's mouse events).
    void WindowSize(int& width, int& height) const;
    SDL_Window* Handle() const { return _window; }

private:
    SdlWindow(SDL_Window* window, void* context, uint32_t subsystems);
    void HandleWindowEvent(const SDL_Event& event);
    void UpdateInputSize() const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    uint32_t _subsystems = 0;  ///< SDL subsystems this window started and stops
    SdlInput* _input = nullptr;
    std::function<void(bool)> _shownCallback;
    bool _open = true;
    bool _shown = true;
};

}  // namespace sleigh

#pragma once
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <array>
#include <bitset>

#include "backends/sdl/PressTracker.h"
#include "platform/input/InputSnapshot.h"

namespace sleigh {

/// Play-time input from SDL events: mouse, touch, keyboard and game controllers. SdlWindow::PumpEvents feeds
/// it; Poll turns what happened since the previous poll into one InputSnapshot.
class SdlInput : public InputSource {
public:
    /// Stick travel (0..1) ignored around the centre.
    static constexpr float kStickDeadZone = 0.2f;

    /// Turns off SDL's touch-to-mouse and mouse-to-touch emulation so every tap arrives once.
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void HandleEvent(const SDL_Event& event);
    /// Window size in points (mouse units) and drawable size in pixels (snapshot units).
    void SetScreenSize(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight);
    /// The drawable size in pixels, as Poll reports it.
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    void Poll(long frame, InputSnapshot& out) override;

    /// Presses of the mouse's left button and of a first finger taken since the start: a tap that also
    /// arrives as the browser's or SDL's emulated mouse click would count twice.
    long MousePresses() const { return _mousePresses; }
    long TouchPresses() const { return _touchPresses; }

    /// The game controller that was used or connected last; null when there is none.
    SDL_GameController* Gamepad() const { return _activePad; }

private:
    static constexpr int kMaxPads = 4;

    struct TrackedTouch {
        bool active = false;
        SDL_FingerID finger = 0;
        Vec2 position;
        bool began = false;
        bool moved = false;
        bool ended = false;
    };

    void HandleMouseButton(const SDL_MouseButtonEvent& button, bool pressed);
    void HandleFinger(const SDL_TouchFingerEvent& finger);
    void HandleKey(const SDL_KeyboardEvent& key, bool pressed);
    void HandlePadDevice(const SDL_ControllerDeviceEvent& device, bool added);
    void HandlePadButton(const SDL_ControllerButtonEvent& button, bool pressed);
    void HandlePadAxis(const SDL_ControllerAxisEvent& axis);
    Vec2 PointToPixel(float x, float y) const;
    Vec2 FingerToPixel(float x, float y) const;
    TrackedTouch* FindTouch(SDL_FingerID finger);
    void PollTouches(InputSnapshot& out, PressTracker::Frame& primary);
    float VerticalAxis() const;
    bool AnyHeld() const;

    long _mousePresses = 0;
    long _touchPresses = 0;
    PressTracker _mouseLeft;
    PressTracker _primaryTouch;
    SDL_FingerID _primaryFinger = 0;
    bool _hasPrimaryFinger = false;
    Vec2 _pointerPosition;
    std::array<TrackedTouch, InputSnapshot::kMaxTouches> _touches{};
    std::bitset<SDL_NUM_SCANCODES> _keysHeld;
    uint32_t _mouseButtonsHeld = 0;
    uint32_t _padButtonsHeld = 0;
    bool _anyDown = false;
    float _stickY = 0.0f;
    std::array<SDL_GameController*, kMaxPads> _pads{};
    SDL_GameController* _activePad = nullptr;
    int _pointWidth = 540, _pointHeight = 960, _pixelWidth = 540, _pixelHeight = 960;
};

}  // namespace sleigh

/*
 * Collects SDL events into held state and pending edges, which Poll then turns into one snapshot
 * per frame. HandleEvent sorts each event to a handler for its device, and the handlers only
 * record. Mouse and first finger keep separate press trackers but write the same pointer position,
 * so the latest one to move sets it. Positions are converted to pixels with y up as they arrive,
 * using the sizes last given to SetScreenSize. Polling consumes the edges, so a second poll in the
 * same frame would miss them.
 */
#include "backends/sdl/SdlInput.h"

#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_touch.h>

#include <algorithm>

namespace sleigh {

SdlInput::SdlInput() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlInput::~SdlInput() {
    for (SDL_GameController* pad : _pads) {
        // The slots own the open controllers; _activePad only points at one of them and needs no
        // closing of its own.
        if (pad) SDL_GameControllerClose(pad);
    }
}

void SdlInput::SetScreenSize(int pointWidth, int pointHeight, int pixelWidth, int pixelHeight) {
    // At least 1, since PointToPixel divides by the point sizes.
    _pointWidth = std::max(pointWidth, 1);
    _pointHeight = std::max(pointHeight, 1);
    _pixelWidth = std::max(pixelWidth, 1);
    _pixelHeight = std::max(pixelHeight, 1);
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                _pointerPosition =
                    PointToPixel(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key, event.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            HandlePadDevice(event.cdevice, event.type == SDL_CONTROLLERDEVICEADDED);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandlePadButton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            HandlePadAxis(event.caxis);
            break;
        default:
            break;
    }
}

void SdlInput::HandleMouseButton(const SDL_MouseButtonEvent& button, bool pressed) {
    if (button.which == SDL_TOUCH_MOUSEID) return;  // emulated from a touch, already handled as one
    const uint32_t bit = 1u << (button.button & 31u);
    _mouseButtonsHeld = pressed ? (_mouseButtonsHeld | bit) : (_mouseButtonsHeld & ~bit);
    // Taken from the click itself, so the position is right even when no motion event came before
    // it.
    _pointerPosition = PointToPixel(static_cast<float>(button.x), static_cast<float>(button.y));
    if (pressed) _anyDown = true;
    if (button.button != SDL_BUTTON_LEFT) return;
    if (pressed) {
        ++_mousePresses;
        _mouseLeft.Press();
    } else {
        _mouseLeft.Release();
    }
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& finger) {
    const Vec2 position = FingerToPixel(finger.x, finger.y);
    TrackedTouch* touch = FindTouch(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN) {
        if (touch) return;  // a repeated down for a finger already tracked
        // Worked out before a slot is filled, or the new touch would count itself. A finger
        // becomes primary only when no other is down, so lifting the primary one does not promote
        // a finger still resting on the screen.
        const bool first =
            !_hasPrimaryFinger && std::none_of(_touches.begin(), _touches.end(),
                                               [](const TrackedTouch& t) { return t.active && !t.ended; });
        auto free =
            std::find_if(_touches.begin(), _touches.end(), [](const TrackedTouch& t) { return !t.active; });
        if (free == _touches.end()) return;  // more fingers than a snapshot holds
        *free = {true, finger.fingerId, position, true, false, false};
        _anyDown = true;
        if (first) {
            _hasPrimaryFinger = true;
            _primaryFinger = finger.fingerId;
            ++_touchPresses;
            _primaryTouch.Press();
            _pointerPosition = position;
        }
        return;
    }
    if (!touch) return;
    touch->position = position;
    const bool primary = _hasPrimaryFinger && finger.fingerId == _primaryFinger;
    if (primary) _pointerPosition = position;
    if (finger.type == SDL_FINGERMOTION) {
        touch->moved = true;
        return;
    }
    // The slot stays active until PollTouches has reported the end. FindTouch skips ended touches,
    // so a new tap with the same finger id meanwhile gets a slot of its own.
    touch->ended = true;
    if (primary) {
        _hasPrimaryFinger = false;
        _primaryTouch.Release();
    }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& key, bool pressed) {
    // Auto-repeat would otherwise set _anyDown again and again while a key is kept down.
    if (key.repeat) return;
    const auto code = static_cast<size_t>(key.keysym.scancode);
    if (code >= _keysHeld.size()) return;
    _keysHeld[code] = pressed;
    if (pressed) _anyDown = true;
}

void SdlInput::HandlePadDevice(const SDL_ControllerDeviceEvent& device, bool added) {
    if (added) {
        auto slot = std::find(_pads.begin(), _pads.end(), nullptr);
        if (slot == _pads.end()) return;
        *slot = SDL_GameControllerOpen(device.which);  // `which` is the device index here
        if (*slot) _activePad = *slot;
        return;
    }
    for (SDL_GameController*& pad : _pads) {  // `which` is the instance id here
        if (!pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != device.which) continue;
        // Cleared before the close so that _activePad never points at a closed controller.
        if (_activePad == pad) _activePad = nullptr;
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    // Falls back to the first controller left in the slots. The stick is zeroed too, so the last
    // deflection of the removed one does not linger in the vertical axis.
    if (!_activePad) {
        auto other =
            std::find_if(_pads.begin(), _pads.end(), [](SDL_GameController* p) { return p != nullptr; });
        _activePad = other == _pads.end() ? nullptr : *other;
        _stickY = 0.0f;
    }
}

void SdlInput::HandlePadButton(const SDL_ControllerButtonEvent& button, bool pressed) {
    const uint32_t bit = 1u << (button.button & 31u);
    _padButtonsHeld = pressed ? (_padButtonsHeld | bit) : (_padButtonsHeld & ~bit);
    if (pressed) _anyDown = true;
    // A press or release makes its controller the active one; stick movement does not.
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(button.which)) _activePad = pad;
}

void SdlInput::HandlePadAxis(const SDL_ControllerAxisEvent& axis) {
    if (axis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // SDL's stick y grows downwards; the game's axis is up positive.
    const float raw = std::clamp(-static_cast<float>(axis.value) / 32767.0f, -1.0f, 1.0f);
    // Rescales what lies beyond the dead zone to 0..1, so the axis starts from 0 at its edge
    // instead of jumping to 0.2. A value of -16384 gives raw 0.5 and travel (0.5 - 0.2) / 0.8 =
    // 0.375, upwards.
    const float travel = (std::abs(raw) - kStickDeadZone) / (1.0f - kStickDeadZone);
    _stickY = travel <= 0.0f ? 0.0f : std::copysign(travel, raw);
}

Vec2 SdlInput::PointToPixel(float x, float y) const {
    const float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_pointWidth);
    const float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_pointHeight);
    // Mouse y counts down from the top, the snapshot's up from the bottom. With 540x960 points on
    // 1080x1920 pixels, (100, 200) becomes (200, 1520).
    return {x * sx, static_cast<float>(_pixelHeight) - y * sy};
}

Vec2 SdlInput::FingerToPixel(float x, float y) const {
    // SDL gives finger positions as fractions of the window, so the point size plays no part here.
    return {x * static_cast<float>(_pixelWidth), (1.0f - y) * static_cast<float>(_pixelHeight)};
}

SdlInput::TrackedTouch* SdlInput::FindTouch(SDL_FingerID finger) {
    for (TrackedTouch& t : _touches) {
        if (t.active && !t.ended && t.finger == finger) return &t;
    }
    return nullptr;
}

void SdlInput::PollTouches(InputSnapshot& out, PressTracker::Frame& primary) {
    primary = _primaryTouch.Poll();
    out.touchCount = 0;
    for (size_t slot = 0; slot < _touches.size(); ++slot) {
        TrackedTouch& t = _touches[slot];
        if (!t.active) continue;
        TouchPhase phase = TouchPhase::Stationary;
        if (t.began) {
            phase = TouchPhase::Began;  // a touch that also ended reports Ended next frame
        } else if (t.ended) {
            phase = TouchPhase::Ended;
        } else if (t.moved) {
            phase = TouchPhase::Moved;
        }
        // The slot index serves as the touch id: it stays the same for the whole touch, even when
        // other fingers lift.
        out.touches[static_cast<size_t>(out.touchCount++)] = {static_cast<int>(slot), t.position, phase};
        if (phase == TouchPhase::Ended) t.active = false;
        // Clearing began while leaving ended set is what makes a quick tap report Began in this
        // poll and Ended in the next.
        t.began = false;
        t.moved = false;
    }
}

float SdlInput::VerticalAxis() const {
    const bool up = _keysHeld[SDL_SCANCODE_UP] || _keysHeld[SDL_SCANCODE_W];
    const bool down = _keysHeld[SDL_SCANCODE_DOWN] || _keysHeld[SDL_SCANCODE_S];
    const float keys = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    // Keys win over the stick, but up and down together cancel to 0 and let the stick through.
    return keys != 0.0f ? keys : _stickY;
}

bool SdlInput::AnyHeld() const {
    const bool touching = std::any_of(_touches.begin(), _touches.end(),
                                      [](const TrackedTouch& t) { return t.active && !t.ended; });
    return _keysHeld.any() || _mouseButtonsHeld != 0 || _padButtonsHeld != 0 || touching;
}

void SdlInput::Poll(long /*frame*/, InputSnapshot& out) {
    const PressTracker::Frame mouse = _mouseLeft.Poll();
    PressTracker::Frame touch;
    const bool held = AnyHeld();
    PollTouches(out, touch);
    out.pointerDown = mouse.down || touch.down;
    out.pointerUp = mouse.up || touch.up;
    out.pointerHeld = mouse.held || touch.held;
    out.mouseLeftHeld = mouse.held;
    out.anyKeyDown = _anyDown;
    // _anyDown is included so that a key pressed and released between two polls still reads as
    // held for one frame.
    out.anyKeyHeld = held || _anyDown;
    out.mousePosition = _pointerPosition;
    out.verticalAxis = VerticalAxis();
    out.screenWidth = _pixelWidth;
    out.screenHeight = _pixelHeight;
    out.isMobile = false;
    _anyDown = false;
}

}  // namespace sleigh

#pragma once
#include <array>
#include <cstdint>

#include "platform/math/Vec2.h"

namespace sleigh {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  ///< screen pixels, origin bottom-left, y up
    TouchPhase phase = TouchPhase::Began;
};

/// What the player did in one frame. Filled once per frame by an InputSource.
struct InputSnapshot {
    static constexpr int kMaxTouches = 8;

    bool pointerDown = false;    ///< primary pointer (left mouse button or first touch) went down this frame
    bool pointerUp = false;      ///< primary pointer went up this frame
    bool pointerHeld = false;    ///< primary pointer is held
    bool anyKeyDown = false;     ///< a key, mouse button or touch went down this frame
    bool anyKeyHeld = false;     ///< a key, mouse button or touch is held
    bool mouseLeftHeld = false;  ///< the mouse's left button (pointer -1) is held
    Vec2 mousePosition;          ///< screen pixels, origin bottom-left, y up
    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;
    float verticalAxis = 0.0f;  ///< virtual axis "Vertical", -1..1
    int screenWidth = 540;
    int screenHeight = 960;
    bool isMobile = false;
};

/// Where the snapshot comes from: scripted (tests, bot), SDL (play).
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Fills the snapshot for frame `frame` (counted from 1).
    virtual void Poll(long frame, InputSnapshot& out) = 0;
};

}  // namespace sleigh

#pragma once

namespace sleigh {

/// Turns press/release events into per-frame down/up/held flags without losing a tap that starts and
/// ends between two polls: such a tap reads as down (and held) in one frame and up in the next.
class PressTracker {
public:
    struct Frame {
        bool down = false;
        bool up = false;
        bool held = false;
    };

    void Press() {
        _physicallyHeld = true;
        _downPending = true;
    }
    void Release() {
        if (!_physicallyHeld) return;
        _physicallyHeld = false;
        if (!_downPending) _upPending = true;  // a pending down reports its own release next frame
    }
    /// The flags of the frame being polled; clears the edges.
    Frame Poll() {
        Frame frame{_downPending, _upPending, _physicallyHeld || _downPending};
        _upPending = _downPending && !_physicallyHeld;
        _downPending = false;
        return frame;
    }

private:
    bool _physicallyHeld = false;
    bool _downPending = false;
    bool _upPending = false;
};

}  // namespace sleigh

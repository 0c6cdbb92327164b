#pragma once
#include <cstdint>

#include "platform/haptics/HapticKind.h"

namespace sleigh {

class SdlInput;

/// Haptics as game-controller rumble. Without a controller nothing happens; a controller that refuses to
/// rumble is ignored (SDL's answer is only advice).
class SdlRumble : public HapticsBackend {
public:
    struct Pattern {
        float strength = 0.0f;    ///< 0..1, both motors
        uint32_t durationMs = 0;  ///< milliseconds
    };

    /// Rumbles the controller `input` used or connected last; `input` must outlive this.
    explicit SdlRumble(const SdlInput& input) : _input(input) {}

    void Play(HapticKind kind) override;
    /// True when the last Play reached a controller that accepted the rumble.
    bool LastPlayAccepted() const { return _lastAccepted; }

    static Pattern PatternOf(HapticKind kind);

private:
    const SdlInput& _input;
    bool _lastAccepted = false;
};

}  // namespace sleigh

#pragma once
#include <cstdint>

namespace sleigh {

enum class HapticKind : uint8_t { LightImpact, MediumImpact, HeavyImpact, Success, Failure };

/// The output side of the haptics front: recorded headless, a gamepad rumble in play.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticKind kind) = 0;
};

}  // namespace sleigh

#pragma once
#include "platform/haptics/HapticKind.h"

namespace sleigh {

/// The haptics front: plays one haptic of a kind on the backend (a gamepad rumble in play, a recording
/// headless); nothing without a backend.
class HapticsService {
public:
    void SetBackend(HapticsBackend* backend) { _backend = backend; }
    HapticsBackend* Backend() const { return _backend; }
    void Play(HapticKind kind) {
        if (_backend) _backend->Play(kind);
    }

private:
    HapticsBackend* _backend = nullptr;
};

}  // namespace sleigh

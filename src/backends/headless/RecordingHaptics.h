#pragma once
#include <vector>

#include "platform/haptics/HapticKind.h"

namespace sleigh {

/// Haptics backend of tests and headless runs: records every kind played, in order.
class RecordingHaptics final : public HapticsBackend {
public:
    void Play(HapticKind kind) override { _kinds.push_back(kind); }

    const std::vector<HapticKind>& Kinds() const { return _kinds; }
    /// How many times the kind was played.
    int Count(HapticKind kind) const;
    void Clear() { _kinds.clear(); }

private:
    std::vector<HapticKind> _kinds;
};

}  // namespace sleigh

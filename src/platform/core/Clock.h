#pragma once
#include <chrono>

#include "platform/core/TimeState.h"

namespace sleigh {

/// Where frame time comes from. Only RealClock reads the wall clock.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds elapsed since the previous call (the first call returns the first frame's length).
    virtual double NextFrameSeconds() = 0;
};

/// Hand-driven time for tests and headless runs: every frame lasts `frameSeconds`.
class ManualClock : public Clock {
public:
    explicit ManualClock(double frameSeconds = TimeState::kFrameSeconds) : _frameSeconds(frameSeconds) {}
    double NextFrameSeconds() override { return _frameSeconds; }

private:
    double _frameSeconds;
};

/// The wall clock, for play.
class RealClock : public Clock {
public:
    double NextFrameSeconds() override {
        const auto now = std::chrono::steady_clock::now();
        if (!_started) {
            _started = true;
            _last = now;
            return TimeState::kFrameSeconds;
        }
        const double dt = std::chrono::duration<double>(now - _last).count();
        _last = now;
        return dt;
    }

private:
    bool _started = false;
    std::chrono::steady_clock::time_point _last;
};

}  // namespace sleigh

#pragma once
#include "platform/core/TimeState.h"

namespace sleigh {

/// Short reads and writes of the current engine's clocks.
class Time {
public:
    /// Scaled frame time (the fixed step length inside PhysicsStep).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Scaled seconds since the game started.
    static double SinceStart();
    static double RealtimeSinceStartup();
    static float Scale();
    static void SetScale(float scale);
    static float FixedStep();
    static void SetFixedStep(float seconds);
    /// The part of a fixed step run since the last one, 0..1: the blend of interpolated bodies.
    static float FixedStepFraction();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static long FrameCount();
    static const TimeState& State();
};

}  // namespace sleigh

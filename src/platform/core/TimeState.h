#pragma once

namespace sleigh {

/// The engine's clocks, updated at the start of every frame.
struct TimeState {
    /// Seconds of a physics step at time scale 1 (the time-scale effects scale it; models of the ball
    /// step by it).
    static constexpr float kFixedStep = 0.02f;
    /// Seconds of one frame of the manual clock (tests, headless runs, benchmarks), and the first frame
    /// of the real one.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    float deltaTime = 0.0f;             ///< scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;     ///< real seconds of this frame, capped at kMaxFrameSeconds
    double time = 0.0;                  ///< scaled seconds since start
    double unscaledTime = 0.0;          ///< capped real seconds since start
    double realtimeSinceStartup = 0.0;  ///< real seconds since start, uncapped (real-time pauses)
    float timeScale = 1.0f;
    float fixedDeltaTime = kFixedStep;  ///< seconds of scaled time per physics step
    int targetFrameRate = -1;           ///< -1: as fast as the platform allows
    long frameCount = 0;                ///< frames started, counted from 1
    bool inFixedStep = false;     ///< true while PhysicsStep hooks run (deltaTime then = fixedDeltaTime)
    bool gameHidden = false;      ///< the platform hides the game: the time scale is held at 0
    bool paused = false;          ///< the player paused the game: the time scale is held at 0
    float scaleWhenShown = 1.0f;  ///< while hidden or paused: the time scale the game comes back to

    static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
    static constexpr int kMaxStepsPerFrame = 8;
};

}  // namespace sleigh

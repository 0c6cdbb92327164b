#pragma once
#include "platform/core/SceneSingleton.h"
#include "platform/core/Sequence.h"
#include "platform/core/TimeState.h"
#include "platform/math/AnimationCurve.h"

namespace sleigh {

class TypeBuilder;

/// Time-scale effects: a slow motion easing back to normal along a curve, and a short stop. At most
/// one effect runs at a time; starting one cancels the running one without restoring the time scale.
/// Every change of the time scale also sets the fixed physics step to time scale x 0.02 s.
class TimeManager : public SceneSingleton<TimeManager> {
public:
    static constexpr float kBaseFixedStep = TimeState::kFixedStep;  ///< seconds at time scale 1
    static constexpr float kNormalScale = 1.0f;

    AnimationCurve defaultCurve;  ///< used by a slow motion started without a curve

    /// Sets the time scale, then the fixed step from the scale read back. While the game is hidden the
    /// scale is kept for the show instead.
    static void SetTime(float timeScale);
    /// Time scale 1, fixed step 0.02 s.
    static void ResetTime();
    /// The game is hidden (a dialog of the platform over it): time stands still and the effects hold.
    static void HideGame();
    /// The game is shown again: the time scale it had (or an effect has set since) comes back through
    /// SetTime, so the fixed step matches it.
    static void ShowGame();
    static bool GameHidden();
    /// The player paused: time stands still as while hidden, until Unpause, whatever hides, shows or
    /// effects come meanwhile.
    static void Pause();
    /// The pause ends: the time scale it had (or an effect has set since) comes back, unless hidden.
    static void Unpause();
    static bool Paused();
    /// Hidden or paused: the time scale is held at 0 and effects hold.
    static bool TimeHeld();

    /// Cancels the running effect, then eases the time scale from `from` to 1 over `duration` seconds of
    /// scaled time along `curve` (null: defaultCurve).
    void StartSlowMotionWithCurve(float duration, float from, const AnimationCurve* curve);
    /// The slow motion along defaultCurve (the form content can call).
    void StartSlowMotion(float duration, float from) { StartSlowMotionWithCurve(duration, from, nullptr); }
    /// Cancels the running effect, then holds `timeScale` for `duration` seconds of scaled time and
    /// returns to normal. A time scale of 0 (a freeze) is held for `duration` seconds of real time,
    /// since scaled time would never run out.
    void SmallStop(float duration, float timeScale);

    static void Describe(TypeBuilder& t);

private:
    FrameSequence SlowMotion(float duration, float from, AnimationCurve curve);
    FrameSequence ShortStop(float duration, float timeScale);
};

}  // namespace sleigh

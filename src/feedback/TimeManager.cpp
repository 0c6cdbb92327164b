#include "feedback/TimeManager.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Preferences.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"

namespace sleigh {

namespace {

/// Progress of an effect is counted in scaled time; once the effect itself has frozen time, real time
/// is counted instead so that the effect still ends. Nothing is counted while the game is hidden.
float EffectFrameSeconds(float scaleSetByEffect) {
    if (TimeManager::TimeHeld()) return 0.0f;
    return scaleSetByEffect > 0.0f ? Time::DeltaTime() : Time::UnscaledDeltaTime();
}

/// The time scale the effects last set: while hidden, the one kept for the show.
float ScaleSetByEffects() {
    return TimeManager::TimeHeld() ? Engine::Current().time.scaleWhenShown : Time::Scale();
}

/// Keeps the time scale for the end of the hold and stops time.
void HoldTime(TimeState& time) {
    time.scaleWhenShown = Time::Scale();
    Time::SetScale(0.0f);
}

}  // namespace

void TimeManager::SetTime(float timeScale) {
    TimeState& time = Engine::Current().time;
    if (time.gameHidden || time.paused) {
        time.scaleWhenShown = timeScale < 0.0f ? 0.0f : timeScale;
        return;
    }
    Time::SetScale(timeScale);
    Time::SetFixedStep(Time::Scale() * kBaseFixedStep);
}

void TimeManager::ResetTime() { SetTime(kNormalScale); }

void TimeManager::HideGame() {
    TimeState& time = Engine::Current().time;
    if (time.gameHidden) return;
    Engine::Current().Prefs().Flush();  // a hidden game may be closed without another frame
    if (!time.paused) HoldTime(time);
    time.gameHidden = true;
}

void TimeManager::ShowGame() {
    TimeState& time = Engine::Current().time;
    if (!time.gameHidden) return;
    time.gameHidden = false;
    if (!time.paused) SetTime(time.scaleWhenShown);
}

bool TimeManager::GameHidden() { return Engine::Current().time.gameHidden; }

void TimeManager::Pause() {
    TimeState& time = Engine::Current().time;
    if (time.paused) return;
    if (!time.gameHidden) HoldTime(time);
    time.paused = true;
}

void TimeManager::Unpause() {
    TimeState& time = Engine::Current().time;
    if (!time.paused) return;
    time.paused = false;
    if (!time.gameHidden) SetTime(time.scaleWhenShown);
}

bool TimeManager::Paused() { return Engine::Current().time.paused; }

bool TimeManager::TimeHeld() {
    const TimeState& time = Engine::Current().time;
    return time.gameHidden || time.paused;
}

void TimeManager::StartSlowMotionWithCurve(float duration, float from, const AnimationCurve* curve) {
    StopAllSequences();
    SlowMotion(duration, from, curve ? *curve : defaultCurve);
}

void TimeManager::SmallStop(float duration, float timeScale) {
    StopAllSequences();
    ShortStop(duration, timeScale);
}

FrameSequence TimeManager::SlowMotion(float duration, float from, AnimationCurve curve) {
    if (curve.Count() == 0) throw NullReference(LogName() + ": slow motion without a curve");
    float t = 0.0f;
    float scale = kNormalScale;
    while (true) {
        t += EffectFrameSeconds(scale) / duration;
        SetTime(Lerp(from, kNormalScale, curve.Evaluate(t)));
        scale = ScaleSetByEffects();
        co_await NextFrame();
        if (t >= 1.0f) break;
    }
    ResetTime();
}

FrameSequence TimeManager::ShortStop(float duration, float timeScale) {
    SetTime(timeScale);
    if (Time::Scale() > 0.0f) {
        co_await WaitScaledSeconds(duration);
    } else {
        for (float held = 0.0f; held < duration; held += EffectFrameSeconds(0.0f)) co_await NextFrame();
    }
    ResetTime();
}

void TimeManager::Describe(TypeBuilder& t) {
    t.Field("defaultCurve", &TimeManager::defaultCurve)
        .Operation("StartSlowMotion", &TimeManager::StartSlowMotion)
        .Operation("SmallStop", &TimeManager::SmallStop);
}

}  // namespace sleigh

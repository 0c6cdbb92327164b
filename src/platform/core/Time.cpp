/*
 * Forwards static clock reads and writes to the current engine, which is looked up again on every
 * call, so no time state is kept here.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace sleigh {

float Time::DeltaTime() { return Engine::Current().time.deltaTime; }
float Time::UnscaledDeltaTime() { return Engine::Current().time.unscaledDeltaTime; }
double Time::SinceStart() { return Engine::Current().time.time; }
double Time::RealtimeSinceStartup() { return Engine::Current().time.realtimeSinceStartup; }
float Time::Scale() { return Engine::Current().time.timeScale; }
// A negative scale is stored as 0: time can be stopped but not set to run backwards. There is no
// upper limit.
void Time::SetScale(float scale) { Engine::Current().time.timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::FixedStep() { return Engine::Current().time.fixedDeltaTime; }
void Time::SetFixedStep(float seconds) { Engine::Current().time.fixedDeltaTime = seconds; }
float Time::FixedStepFraction() { return Engine::Current().FixedStepFraction(); }
int Time::TargetFrameRate() { return Engine::Current().time.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Engine::Current().time.targetFrameRate = fps; }
long Time::FrameCount() { return Engine::Current().time.frameCount; }
// This refers to the live clocks, so copy the struct to keep one frame's values.
const TimeState& Time::State() { return Engine::Current().time; }

}  // namespace sleigh

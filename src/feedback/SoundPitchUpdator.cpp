/*
 * Keeps the next pitch of one audio id and a countdown that drops it. SoundManager reads
 * currentPitch for a play and then calls IncreasePitch, which restarts the countdown that
 * EveryFrame runs down.
 */
#include "feedback/SoundPitchUpdator.h"

#include <algorithm>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace sleigh {

namespace {
// Quiet leads back to this fixed pitch, whatever defaultPitch holds.
constexpr float kFallbackPitch = 1.0f;
}

void SoundPitchUpdator::Init(const std::string& id, float defaultPitchValue, float pitchIncreaseValue,
                             float maxPitchValue, float timeToResetValue) {
    audioId = id;
    defaultPitch = defaultPitchValue;
    pitchIncrease = pitchIncreaseValue;
    maxPitch = maxPitchValue;
    timeToReset = timeToResetValue;
    // The countdown is not started here; SoundManager calls IncreasePitch right after creation,
    // before a frame can drop the pitch.
    currentPitch = defaultPitch;
}

void SoundPitchUpdator::IncreasePitch() {
    // At 1.98 a step of 0.05 would give 2.03, so a maxPitch of 2.0 holds it at 2.0.
    currentPitch = std::min(currentPitch + pitchIncrease, maxPitch);
    currentTime = timeToReset;
}

void SoundPitchUpdator::Created() { Engine::Current().KeepAcrossLoads(Owner()); }

void SoundPitchUpdator::EveryFrame() {
    // The countdown runs on below zero while idle, which does no harm because IncreasePitch
    // assigns it anew.
    currentTime -= Time::DeltaTime();
    if (currentTime <= 0.0f) currentPitch = kFallbackPitch;
}

void SoundPitchUpdator::Describe(TypeBuilder& t) {
    t.Field("audioId", &SoundPitchUpdator::audioId)
        .Field("defaultPitch", &SoundPitchUpdator::defaultPitch)
        .Field("pitchIncrease", &SoundPitchUpdator::pitchIncrease)
        .Field("maxPitch", &SoundPitchUpdator::maxPitch)
        .Field("timeToReset", &SoundPitchUpdator::timeToReset)
        .Field("currentPitch", &SoundPitchUpdator::currentPitch)
        .Operation("IncreasePitch", &SoundPitchUpdator::IncreasePitch);
}

}  // namespace sleigh

#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// The escalating pitch of one audio id: raised on each play, back to 1.0 after `timeToReset` seconds of
/// quiet (scaled time). Its object survives scene loads.
class SoundPitchUpdator : public Behaviour {
public:
    std::string audioId;
    float defaultPitch = 1.0f;    ///< pitch of the first play
    float pitchIncrease = 0.05f;  ///< added after each play
    float maxPitch = 2.0f;        ///< the pitch never climbs above it
    float timeToReset = 0.5f;     ///< seconds of quiet before the fall-back
    float currentPitch = 1.0f;    ///< pitch of the next play

    void Init(const std::string& id, float defaultPitchValue, float pitchIncreaseValue, float maxPitchValue,
              float timeToResetValue);
    /// currentPitch += pitchIncrease (bounded by maxPitch); the fall-back timer restarts.
    void IncreasePitch();
    /// Keeps its object across scene loads.
    void Created() override;
    /// The fall-back timer.
    void EveryFrame() override;
    float CurrentTime() const { return currentTime; }

    static void Describe(TypeBuilder& t);

private:
    float currentTime = 0.0f;  ///< seconds left before the fall-back
};

}  // namespace sleigh

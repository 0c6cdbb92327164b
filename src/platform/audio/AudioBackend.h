#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vec3.h"

namespace sleigh {

/// Mono 16-bit PCM, the form every synthesised sound takes.
struct SoundBuffer {
    int sampleRate = 44100;
    std::vector<int16_t> samples;
};

/// Identifies one playing voice of a backend.
using VoiceId = uint32_t;

/// The output side of the audio front: the recording backend (tests, headless) or OpenAL (play).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Registers a sound under an audio id before it is played; called once per id at start.
    virtual void Load(const std::string& audioId, const SoundBuffer& buffer) = 0;
    /// Starts the sound at `gain` (0..1). `positional` false plays it flat (not placed in the world).
    virtual VoiceId Play(const std::string& audioId, bool positional, Vec3 position, float pitch,
                         float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    /// Stops a voice at once; a voice that has ended, or was never started, is ignored.
    virtual void Stop(VoiceId voice) = 0;
    /// Starts the sound flat, looping until stopped, at `gain` (0..1). Loops (music) have voices of their
    /// own, so a burst of effects never takes them.
    virtual VoiceId PlayLoop(const std::string& audioId, float gain) = 0;
    /// Volume factor of one voice, 0..1.
    virtual void SetGain(VoiceId voice, float gain) = 0;
    /// Volume factor of everything heard, 0..1; 0 silences every voice at once.
    virtual void SetMasterGain(float gain) = 0;
    /// Where the listener is (the main camera), once per frame.
    virtual void SetListener(Vec3 position, Vec3 forward, Vec3 up) = 0;
};

}  // namespace sleigh

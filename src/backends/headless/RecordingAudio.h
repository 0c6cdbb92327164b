#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace sleigh {

/// Audio backend of tests and headless runs: plays nothing and records every call in order.
class RecordingAudio final : public AudioBackend {
public:
    struct LoadRecord {
        std::string audioId;
        int sampleRate = 0;
        size_t sampleCount = 0;
    };
    struct PlayRecord {
        VoiceId voice = 0;
        std::string audioId;
        bool positional = false;
        Vec3 position;
        float pitch = 1.0f;
        float gain = 1.0f;
        /// whether the id had been loaded before it was played
        bool loaded = false;
    };
    struct PitchRecord {
        VoiceId voice = 0;
        float pitch = 1.0f;
    };
    struct LoopRecord {
        VoiceId voice = 0;
        std::string audioId;
        float gain = 1.0f;
    };
    struct GainRecord {
        VoiceId voice = 0;
        float gain = 1.0f;
    };
    struct ListenerRecord {
        Vec3 position;
        Vec3 forward = Vec3::Forward();
        Vec3 up = Vec3::Up();
    };

    void Load(const std::string& audioId, const SoundBuffer& buffer) override;
    /// Returns voices 1, 2, 3... in order of play, also for ids that were never loaded.
    VoiceId Play(const std::string& audioId, bool positional, Vec3 position, float pitch,
                 float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void Stop(VoiceId voice) override;
    /// Returns a voice from the same count as Play.
    VoiceId PlayLoop(const std::string& audioId, float gain) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetMasterGain(float gain) override;
    void SetListener(Vec3 position, Vec3 forward, Vec3 up) override;

    const std::vector<LoadRecord>& Loads() const { return _loads; }
    /// Sounds played once, in order (loops are apart, in Loops).
    const std::vector<PlayRecord>& Plays() const { return _plays; }
    const std::vector<PitchRecord>& PitchChanges() const { return _pitchChanges; }
    const std::vector<VoiceId>& Stops() const { return _stops; }
    const std::vector<LoopRecord>& Loops() const { return _loops; }
    const std::vector<GainRecord>& GainChanges() const { return _gainChanges; }
    /// The last master gain set (1 before any call).
    float MasterGain() const { return _masterGain; }
    /// Whether a loop of the id was started and not stopped since.
    bool IsLooping(const std::string& audioId) const;
    /// The last listener set (the default pose before any call).
    const ListenerRecord& Listener() const { return _listener; }
    int ListenerUpdates() const { return _listenerUpdates; }

    bool IsLoaded(const std::string& audioId) const;
    /// How many times the id was played.
    int PlayCount(const std::string& audioId) const;
    /// Plays of the id, in order.
    std::vector<PlayRecord> PlaysOf(const std::string& audioId) const;
    /// Forgets plays, pitch and gain changes and listener updates; loads, loops and stops stay recorded.
    void ClearPlays();

private:
    std::vector<LoadRecord> _loads;
    std::vector<PlayRecord> _plays;
    std::vector<PitchRecord> _pitchChanges;
    std::vector<VoiceId> _stops;
    std::vector<LoopRecord> _loops;
    std::vector<GainRecord> _gainChanges;
    float _masterGain = 1.0f;
    ListenerRecord _listener;
    int _listenerUpdates = 0;
    VoiceId _nextVoice = 1;
};

}  // namespace sleigh

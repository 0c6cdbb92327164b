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
        /// whether the id had been loaded before it was played
        bool loaded = false;
    };
    struct PitchRecord {
        VoiceId voice = 0;
        float pitch = 1.0f;
    };
    struct ListenerRecord {
        Vec3 position;
        Vec3 forward = Vec3::Forward();
        Vec3 up = Vec3::Up();
    };

    void Load(const std::string& audioId, const SoundBuffer& buffer) override;
    /// Returns voices 1, 2, 3... in order of play, also for ids that were never loaded.
    VoiceId Play(const std::string& audioId, bool positional, Vec3 position, float pitch) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetListener(Vec3 position, Vec3 forward, Vec3 up) override;

    const std::vector<LoadRecord>& Loads() const { return _loads; }
    const std::vector<PlayRecord>& Plays() const { return _plays; }
    const std::vector<PitchRecord>& PitchChanges() const { return _pitchChanges; }
    /// The last listener set (the default pose before any call).
    const ListenerRecord& Listener() const { return _listener; }
    int ListenerUpdates() const { return _listenerUpdates; }

    bool IsLoaded(const std::string& audioId) const;
    /// How many times the id was played.
    int PlayCount(const std::string& audioId) const;
    /// Plays of the id, in order.
    std::vector<PlayRecord> PlaysOf(const std::string& audioId) const;
    /// Forgets plays, pitch changes and listener updates; loaded ids stay loaded.
    void ClearPlays();

private:
    std::vector<LoadRecord> _loads;
    std::vector<PlayRecord> _plays;
    std::vector<PitchRecord> _pitchChanges;
    ListenerRecord _listener;
    int _listenerUpdates = 0;
    VoiceId _nextVoice = 1;
};

}  // namespace sleigh

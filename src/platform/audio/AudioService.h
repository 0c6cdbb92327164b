#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio/AudioBackend.h"

namespace sleigh {

class AudioLibrary;
class SceneNode;

/// A playing sound returned by the audio front; its pitch can be set. A default handle plays nothing.
class SoundHandle {
public:
    SoundHandle() = default;
    SoundHandle(AudioBackend* backend, VoiceId voice) : _backend(backend), _voice(voice) {}
    void SetPitch(float pitch);
    bool IsValid() const { return _backend != nullptr; }
    VoiceId Voice() const { return _voice; }

private:
    AudioBackend* _backend = nullptr;
    VoiceId _voice = 0;
};

/// The audio front: plays audio items by id (declared in content/audio/audio.json), optionally at a
/// node (positional). An unknown id is logged once and plays nothing. Without a backend nothing plays.
class AudioService {
public:
    AudioService();
    ~AudioService();

    /// Loads the audio items and renders them into the backend; errors are logged, not fatal.
    void SetBackend(AudioBackend* backend);
    AudioBackend* Backend() const { return _backend; }
    /// Reads the item declarations (content/audio/audio.json); called by the engine at start.
    void LoadItems(const std::string& contentDir);

    SoundHandle Play(std::string_view audioId, const SceneNode* at = nullptr);
    bool Has(std::string_view audioId) const;
    /// Places the listener (the main camera), once per frame.
    void SetListener(Vec3 position, Vec3 forward, Vec3 up);

private:
    AudioBackend* _backend = nullptr;
    std::shared_ptr<const AudioLibrary> _library;
    std::set<std::string, std::less<>> _reportedUnknown;
    bool _loadedIntoBackend = false;
};

}  // namespace sleigh

#include "platform/audio/AudioService.h"

#include <filesystem>
#include <map>

#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"

namespace sleigh {

void SoundHandle::SetPitch(float pitch) {
    if (_backend) _backend->SetPitch(_voice, pitch);
}

AudioService::AudioService() = default;
AudioService::~AudioService() = default;

void AudioService::LoadItems(const std::string& contentDir) {
    const std::filesystem::path file = std::filesystem::path(contentDir) / "audio" / "audio.json";
    // Rendering the sounds takes a while; engines of one process share the result.
    static std::map<std::string, std::shared_ptr<const AudioLibrary>> cache;
    try {
        auto& cached = cache[file.string()];
        if (!cached) cached = std::make_shared<const AudioLibrary>(AudioLibrary::LoadFile(file.string()));
        _library = cached;
    } catch (const std::exception& e) {
        Log::Error(std::string("audio items not loaded: ") + e.what());
        _library.reset();
    }
    _loadedIntoBackend = false;
    if (_backend && _library) {
        _library->LoadInto(*_backend);
        _loadedIntoBackend = true;
    }
}

void AudioService::SetBackend(AudioBackend* backend) {
    _backend = backend;
    _loadedIntoBackend = false;
    if (_backend && _library) {
        _library->LoadInto(*_backend);
        _loadedIntoBackend = true;
    }
}

bool AudioService::Has(std::string_view audioId) const { return _library && _library->Has(audioId); }

SoundHandle AudioService::Play(std::string_view audioId, const SceneNode* at) {
    if (!Has(audioId)) {
        if (_reportedUnknown.find(audioId) == _reportedUnknown.end()) {
            _reportedUnknown.emplace(audioId);
            Log::Error("audio item \"" + std::string(audioId) + "\" is not declared in audio/audio.json");
        }
        return {};
    }
    if (!_backend) return {};
    const std::string id(audioId);
    const VoiceId voice = _backend->Play(id, at != nullptr, at ? at->Position() : Vec3{}, 1.0f);
    return SoundHandle(_backend, voice);
}

void AudioService::SetListener(Vec3 position, Vec3 forward, Vec3 up) {
    if (_backend) _backend->SetListener(position, forward, up);
}

}  // namespace sleigh

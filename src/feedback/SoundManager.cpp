#include "feedback/SoundManager.h"

#include "feedback/SoundPitchUpdator.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneNode.h"

namespace sleigh {

void SoundManager::PlayAudio(const std::string& audioId, const SceneNode* node) {
    Engine::Current().Audio().Play(audioId, node);
}

void SoundManager::PlayAudioWithPitch(const std::string& audioId, float defaultPitch, float pitchIncrease,
                                      float maxPitch, float timeToReset) {
    _audioObject = Engine::Current().Audio().Play(audioId);
    SoundPitchUpdator* updator = FindUpdator(audioId);
    if (!updator) updator = &CreateUpdator(audioId, defaultPitch, pitchIncrease, maxPitch, timeToReset);
    _audioObject.SetPitch(updator->currentPitch);
    updator->IncreasePitch();
}

SoundPitchUpdator* SoundManager::FindUpdator(const std::string& audioId) const {
    for (const Ref<SoundPitchUpdator>& entry : soundPitchUpdators) {
        SoundPitchUpdator* updator = entry.Get();
        if (updator && updator->audioId == audioId) return updator;
    }
    return nullptr;
}

SoundPitchUpdator& SoundManager::CreateUpdator(const std::string& audioId, float defaultPitch,
                                               float pitchIncrease, float maxPitch, float timeToReset) {
    SceneObject& object = Engine::Current().CreateObject(audioId + "UPDATOR");
    auto& updator = object.AddComponent<SoundPitchUpdator>();
    updator.Init(audioId, defaultPitch, pitchIncrease, maxPitch, timeToReset);
    soundPitchUpdators.emplace_back(updator);
    return updator;
}

void SoundManager::Describe(TypeBuilder& t) {
    t.Operation("PlayAudioWithPitch", &SoundManager::PlayAudioWithPitch);
}

}  // namespace sleigh

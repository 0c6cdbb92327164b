/*
 * Passes sound requests to the engine's audio service and keeps the sound switch in step with the
 * stored preference. For escalating sounds it pairs each audio id with an updater component on its
 * own object: the play uses the updater's pitch, then raises it for the next one. The updater
 * counts down the quiet time by itself, so nothing here resets a pitch.
 */
#include "feedback/SoundManager.h"

#include "feedback/SoundPitchUpdator.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneNode.h"

namespace sleigh {

void SoundManager::Created() {
    Manager<SoundManager>::Created();
    // Any stored value other than 0 counts as on.
    Engine::Current().Audio().SetEnabled(soundSetting.Value() != 0);
}

void SoundManager::PlayAudio(const std::string& audioId, const SceneNode* node) {
    Engine::Current().Audio().Play(audioId, node);
}

void SoundManager::PlayAudio(const std::string& audioId) { PlayAudio(audioId, nullptr); }

void SoundManager::PlayAudioAtPitch(const std::string& audioId, float pitch) {
    Engine::Current().Audio().Play(audioId).SetPitch(pitch);
}

void SoundManager::PlayAudioWithPitch(const std::string& audioId, float defaultPitch, float pitchIncrease,
                                      float maxPitch, float timeToReset) {
    AudioService& audio = Engine::Current().Audio();
    _audioObject = audio.Play(audioId);
    // A name of no sound has no pitch to climb: a typo must not leave an updater behind.
    if (!audio.Has(audioId)) return;
    SoundPitchUpdator* updator = FindUpdator(audioId);
    if (!updator) updator = &CreateUpdator(audioId, defaultPitch, pitchIncrease, maxPitch, timeToReset);
    // The pitch is applied before it is raised, so the first play is heard at defaultPitch. With
    // the default numbers, quick repeats sound at 1.0, 1.05, 1.10 and so on.
    _audioObject.SetPitch(updator->currentPitch);
    updator->IncreasePitch();
}

bool SoundManager::UseSound() const { return Engine::Current().Audio().Enabled(); }

void SoundManager::ToggleSound() {
    // The new state is derived from the audio service, not from the stored number, so the switch
    // flips what is in force now.
    const bool on = !UseSound();
    soundSetting.SetValue(on ? 1 : 0);
    Engine::Current().Audio().SetEnabled(on);
}

SoundPitchUpdator* SoundManager::FindUpdator(const std::string& audioId) const {
    for (const Ref<SoundPitchUpdator>& entry : soundPitchUpdators) {
        SoundPitchUpdator* updator = entry.Get();
        // An entry whose updater no longer exists is passed over, so the id gets a new updater
        // appended on its next play.
        if (updator && updator->audioId == audioId) return updator;
    }
    return nullptr;
}

SoundPitchUpdator& SoundManager::CreateUpdator(const std::string& audioId, float defaultPitch,
                                               float pitchIncrease, float maxPitch, float timeToReset) {
    // The object is named after the id, for example "coin" gives "coinUPDATOR".
    SceneObject& object = Engine::Current().CreateObject(audioId + "UPDATOR");
    auto& updator = object.AddComponent<SoundPitchUpdator>();
    updator.Init(audioId, defaultPitch, pitchIncrease, maxPitch, timeToReset);
    soundPitchUpdators.emplace_back(updator);
    return updator;
}

void SoundManager::Describe(TypeBuilder& t) {
    // PlayAudio is overloaded, so the cast is needed to select the version that takes only an id.
    t.Operation("PlayAudio",
                static_cast<void (SoundManager::*)(const std::string&)>(&SoundManager::PlayAudio))
        .Operation("PlayAudioAtPitch", &SoundManager::PlayAudioAtPitch)
        .Operation("PlayAudioWithPitch", &SoundManager::PlayAudioWithPitch)
        .Operation("ToggleSound", &SoundManager::ToggleSound);
}

}  // namespace sleigh

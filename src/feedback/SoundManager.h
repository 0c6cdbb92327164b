#pragma once
#include <string>
#include <vector>

#include "core/Manager.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Preferences.h"
#include "platform/core/Ref.h"

namespace sleigh {

class SceneNode;
class SoundPitchUpdator;
class TypeBuilder;

/// Plays audio items; PlayAudioWithPitch raises an item's pitch on quick repeats through one
/// SoundPitchUpdator per audio id. Holds the player's sound switch, kept in the preferences.
class SoundManager : public Manager<SoundManager> {
public:
    std::vector<Ref<SoundPitchUpdator>> soundPitchUpdators;  ///< one per audio id ever escalated
    PersistentInt soundSetting{"Sound", 1};                  ///< the sound switch: 1 on, 0 off

    /// Registers the manager and applies the stored sound switch.
    void Created() override;

    /// Plays `audioId`, positionally at `node` when one is given; pitch untouched.
    void PlayAudio(const std::string& audioId, const SceneNode* node);
    /// Plays `audioId` flat (for authored calls).
    void PlayAudio(const std::string& audioId);
    /// Plays `audioId` flat at a pitch of the caller's (a run of good landings climbs).
    void PlayAudioAtPitch(const std::string& audioId, float pitch);
    /// Plays `audioId` at its updater's current pitch, then raises that pitch. The updater is made on
    /// the first play of the id; later calls' numbers are ignored. An id that names no audio item plays
    /// nothing (logged once) and makes or raises no updater.
    void PlayAudioWithPitch(const std::string& audioId, float defaultPitch = 1.0f,
                            float pitchIncrease = 0.05f, float maxPitch = 2.0f, float timeToReset = 0.5f);
    /// The sound most recently started by PlayAudioWithPitch.
    const SoundHandle& LastSound() const { return _audioObject; }

    /// Whether sound and music are on.
    bool UseSound() const;
    /// Flips the sound switch: heard at once and stored for the next start.
    void ToggleSound();

    static void Describe(TypeBuilder& t);

private:
    SoundPitchUpdator* FindUpdator(const std::string& audioId) const;
    SoundPitchUpdator& CreateUpdator(const std::string& audioId, float defaultPitch, float pitchIncrease,
                                     float maxPitch, float timeToReset);

    SoundHandle _audioObject;
};

}  // namespace sleigh

#pragma once
#include <string>
#include <vector>

#include "core/Manager.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Ref.h"

namespace sleigh {

class SceneNode;
class SoundPitchUpdator;
class TypeBuilder;

/// Plays audio items; PlayAudioWithPitch raises an item's pitch on quick repeats through one
/// SoundPitchUpdator per audio id.
class SoundManager : public Manager<SoundManager> {
public:
    std::vector<Ref<SoundPitchUpdator>> soundPitchUpdators;  ///< one per audio id ever escalated

    /// Plays `audioId`, positionally at `node` when one is given; pitch untouched.
    void PlayAudio(const std::string& audioId, const SceneNode* node = nullptr);
    /// Plays `audioId` at its updater's current pitch, then raises that pitch. The updater is made on
    /// the first play of the id; later calls' numbers are ignored.
    void PlayAudioWithPitch(const std::string& audioId, float defaultPitch = 1.0f, float pitchIncrease = 0.05f,
                            float maxPitch = 2.0f, float timeToReset = 0.5f);
    /// The sound most recently started by PlayAudioWithPitch.
    const SoundHandle& LastSound() const { return _audioObject; }

    static void Describe(TypeBuilder& t);

private:
    SoundPitchUpdator* FindUpdator(const std::string& audioId) const;
    SoundPitchUpdator& CreateUpdator(const std::string& audioId, float defaultPitch, float pitchIncrease,
                                     float maxPitch, float timeToReset);

    SoundHandle _audioObject;
};

}  // namespace sleigh

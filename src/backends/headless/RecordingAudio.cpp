/*
 * Stands in for a sound device by appending calls to in-memory lists that callers can query
 * afterwards. Single plays and loops draw voices from one counter, so a voice number identifies
 * one sound across the play, loop, stop, pitch and gain records. Master gain and the listener keep
 * just their latest value.
 */
#include "backends/headless/RecordingAudio.h"

#include <algorithm>
#include <iterator>

namespace sleigh {

// Keeps the sample count, not the samples. Loading an id again adds a second record.
void RecordingAudio::Load(const std::string& audioId, const SoundBuffer& buffer) {
    _loads.push_back({audioId, buffer.sampleRate, buffer.samples.size()});
}

VoiceId RecordingAudio::Play(const std::string& audioId, bool positional, Vec3 position, float pitch,
                             float gain) {
    const VoiceId voice = _nextVoice++;
    // The loaded flag is fixed at this moment; a later Load does not change it.
    _plays.push_back({voice, audioId, positional, position, pitch, gain, IsLoaded(audioId)});
    return voice;
}

void RecordingAudio::SetPitch(VoiceId voice, float pitch) { _pitchChanges.push_back({voice, pitch}); }

// The voice is not checked, so unknown and repeated stops are recorded too.
void RecordingAudio::Stop(VoiceId voice) { _stops.push_back(voice); }

VoiceId RecordingAudio::PlayLoop(const std::string& audioId, float gain) {
    const VoiceId voice = _nextVoice++;
    _loops.push_back({voice, audioId, gain});
    return voice;
}

void RecordingAudio::SetGain(VoiceId voice, float gain) { _gainChanges.push_back({voice, gain}); }

void RecordingAudio::SetMasterGain(float gain) { _masterGain = gain; }

// Works per voice, not per id: if voices 1 and 2 loop the same id and only 1 is stopped, the id
// still counts as looping.
bool RecordingAudio::IsLooping(const std::string& audioId) const {
    for (const LoopRecord& loop : _loops) {
        if (loop.audioId != audioId) continue;
        if (std::find(_stops.begin(), _stops.end(), loop.voice) == _stops.end()) return true;
    }
    return false;
}

void RecordingAudio::SetListener(Vec3 position, Vec3 forward, Vec3 up) {
    _listener = {position, forward, up};
    ++_listenerUpdates;
}

bool RecordingAudio::IsLoaded(const std::string& audioId) const {
    return std::any_of(_loads.begin(), _loads.end(),
                       [&](const LoadRecord& load) { return load.audioId == audioId; });
}

int RecordingAudio::PlayCount(const std::string& audioId) const {
    return static_cast<int>(std::count_if(_plays.begin(), _plays.end(),
                                          [&](const PlayRecord& play) { return play.audioId == audioId; }));
}

// Returns copies, so the result outlives ClearPlays and later plays.
std::vector<RecordingAudio::PlayRecord> RecordingAudio::PlaysOf(const std::string& audioId) const {
    std::vector<PlayRecord> plays;
    std::copy_if(_plays.begin(), _plays.end(), std::back_inserter(plays),
                 [&](const PlayRecord& play) { return play.audioId == audioId; });
    return plays;
}

// Stops must outlive this call because IsLooping checks the kept loops against them; without them
// an ended loop would seem to run again. The voice counter also carries on, so new voices cannot
// match old stops.
void RecordingAudio::ClearPlays() {
    _plays.clear();
    _pitchChanges.clear();
    _gainChanges.clear();
    _listenerUpdates = 0;
}

}  // namespace sleigh

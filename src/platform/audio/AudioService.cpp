/*
 * Plays the game's sounds, music and ambient loops through a replaceable backend and keeps its own
 * record of what should be sounding. That record lets it limit the voices of each item and lower a
 * new sound so that the estimated sum of peaks stays within a budget. LoadItems and SetBackend may
 * come in either order, as both end in LoadIntoBackend, which does nothing until there is a
 * backend. EndFrame must run every frame: it moves the clock that voice ends are judged by, fades
 * the music and places the listener.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/AudioLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace sleigh {

namespace {
/// The lowest pitch a voice's length is worked out with (a pitch near 0 would make it endless).
constexpr double kSlowestPitch = 0.05;

/// For each block of AudioService::kBlockSeconds, the loudest sample from there to the end, 0..1.
std::vector<float> TailPeaks(const SoundBuffer& buffer) {
    // At least one sample per block, so the divisions below never divide by zero.
    const auto block = static_cast<size_t>(std::max(1.0, AudioService::kBlockSeconds * buffer.sampleRate));
    std::vector<float> peaks((buffer.samples.size() + block - 1) / block, 0.0f);
    float loudest = 0.0f;
    // Walking backwards lets one running maximum serve all blocks: block peaks of 0.2, 0.8 and 0.3
    // give 0.8, 0.8 and 0.3.
    for (size_t i = buffer.samples.size(); i-- > 0;) {
        loudest = std::max(loudest, std::abs(static_cast<float>(buffer.samples[i])) / 32767.0f);
        peaks[i / block] = loudest;
    }
    return peaks;
}
}  // namespace

void SoundHandle::SetPitch(float pitch) {
    if (_service) _service->SetPitch(_voice, pitch);
}

AudioService::AudioService() = default;
AudioService::~AudioService() = default;

void AudioService::LoadItems(const std::string& contentDir) {
    _file = (std::filesystem::path(contentDir) / "audio" / "audio.json").string();
    // Engines of one process share what they read.
    static std::map<std::string, std::shared_ptr<const AudioLibrary::Recipes>> cache;
    // Dropping the library makes the next Render fetch the one for the new file and refill the
    // lengths and peaks of the items.
    _library.reset();
    try {
        // If reading throws, the entry made here stays null, so the next LoadItems tries the file
        // again. This service is then left with no items, and each id counts as unknown.
        auto& cached = cache[_file];
        if (!cached) cached = std::make_shared<const AudioLibrary::Recipes>(AudioLibrary::ReadRecipes(_file));
        _recipes = cached;
    } catch (const std::exception& e) {
        Log::Error(std::string("audio items not loaded: ") + e.what());
        _recipes.reset();
    }
    _items.clear();
    if (_recipes) {
        for (const auto& [audioId, recipe] : *_recipes) {
            ItemState& state = _items[audioId];
            // MakeRoom removes the front voice while the list is at its limit, so a limit of 0
            // would have it take the front of an empty list.
            state.voices = std::max(recipe.voices, 1);
            state.loop = recipe.IsLoop();
            state.sounding.reserve(static_cast<size_t>(state.voices));
        }
    }
    _loops.clear();
    _ambient.clear();
    _ambient.reserve(kMaxAmbientLoops);
    _fading.reserve(32);
    LoadIntoBackend();
}

// Rendering waits until a backend is there, so a service without one never pays for it. Calling it
// again is cheap, as it returns once the library is set.
void AudioService::Render() {
    if (_library || !_recipes) return;
    // Rendering takes a while; engines of one process share the result.
    static std::map<std::string, std::shared_ptr<const AudioLibrary>> cache;
    auto& cached = cache[_file];
    if (!cached) cached = std::make_shared<const AudioLibrary>(AudioLibrary::Render(*_recipes));
    _library = cached;
    for (auto& [audioId, state] : _items) {
        const AudioLibrary::Item* item = _library->Find(audioId);
        if (!item) continue;
        state.seconds = item->Seconds();
        state.tailPeaks = TailPeaks(item->buffer);
    }
}

void AudioService::SetBackend(AudioBackend* backend) {
    _backend = backend;
    // Voices of another backend are that backend's business.
    _loops.clear();
    _fading.clear();
    // Voice 0 means not playing. The entry keeps its gain and pitch, so the next SetAmbient with a
    // gain above 0 starts the loop on the new backend.
    for (AmbientLoop& loop : _ambient) loop.voice = 0;
    for (auto& entry : _items) entry.second.sounding.clear();
    LoadIntoBackend();
}

// The sounds are registered before StartMusic, because a backend must have a sound loaded before
// it can play it.
void AudioService::LoadIntoBackend() {
    if (!_backend) return;
    Render();
    if (_library) _library->LoadInto(*_backend);
    _backend->SetMasterGain(_enabled ? 1.0f : 0.0f);
    StartMusic();
}

bool AudioService::Has(std::string_view audioId) const { return _items.find(audioId) != _items.end(); }

AudioService::ItemState* AudioService::Find(std::string_view audioId) {
    const auto it = _items.find(audioId);
    return it != _items.end() ? &it->second : nullptr;
}

// Logs each unknown id once, so a play repeated every frame does not flood the log.
bool AudioService::ReportUnknown(std::string_view audioId) {
    if (_reportedUnknown.find(audioId) == _reportedUnknown.end()) {
        _reportedUnknown.emplace(audioId);
        Log::Error("audio item \"" + std::string(audioId) + "\" is not declared in audio/audio.json");
    }
    return false;
}

// Unknown ids are reported even while sound is disabled. An enabled play is counted before the
// backend is looked at, so StartedCounts also works without one.
SoundHandle AudioService::Play(std::string_view audioId, const SceneNode* at) {
    const auto it = _items.find(audioId);
    if (it == _items.end()) {
        ReportUnknown(audioId);
        return {};
    }
    if (!_enabled) return {};
    ItemState& item = it->second;
    ++item.started;
    if (!_backend) return {};
    // Room is made first, so that a voice stopped for this play is already in the fading list when
    // the gain is worked out.
    MakeRoom(item);
    const float gain = GainWithinBudget(item);
    const Vec3 position = at ? at->Position() : Vec3{};
    const VoiceId voice = _backend->Play(it->first, at != nullptr, position, 1.0f, gain);
    if (voice != 0) item.sounding.push_back({voice, _now, _now + item.seconds, 1.0, gain});
    return SoundHandle(this, voice);
}

void AudioService::MakeRoom(ItemState& item) {
    const double now = _now;
    // The backend is not asked whether a voice has ended; the end time worked out from length and
    // pitch decides.
    std::erase_if(item.sounding, [now](const Voice& v) { return v.end <= now; });
    while (static_cast<int>(item.sounding.size()) >= item.voices) {
        // New voices are appended, so the front one is the oldest. Its remaining level goes on
        // counting in the budget for kStopFadeSeconds after the stop.
        const Voice& oldest = item.sounding.front();
        _fading.push_back({StillToCome(item, oldest), now + kStopFadeSeconds});
        _backend->Stop(oldest.voice);
        item.sounding.erase(item.sounding.begin());
    }
}

// Gives the loudest level a voice can still reach. Time is scaled by pitch to find the place in
// the sound: 2 s at pitch 1.5 is 3 s in. Past the last block nothing is left to count.
float AudioService::StillToCome(const ItemState& item, const Voice& voice) const {
    const double played = std::max(_now - voice.start, 0.0) * voice.pitch;
    const auto block = static_cast<size_t>(played / kBlockSeconds);
    return block < item.tailPeaks.size() ? item.tailPeaks[block] * voice.gain : 0.0f;
}

// Finds the gain at which the new sound's peak just fills what is left of the budget. With a
// budget of 1, 0.7 already heard and a peak of 0.6, the gain is 0.3 / 0.6 = 0.5. With nothing left
// it is 0; voices already playing are not turned down.
float AudioService::GainWithinBudget(const ItemState& item) {
    const double now = _now;
    std::erase_if(_fading, [now](const Fading& f) { return f.until <= now; });
    float heard = 0.0f;
    for (const Fading& fading : _fading) heard += fading.level;
    for (const auto& entry : _items)
        for (const Voice& voice : entry.second.sounding) heard += StillToCome(entry.second, voice);
    // Music rises to its full gain while sounds play, and two loops cross-fade to no more than one.
    // A layer is counted at its full level, which it may reach while the new voice plays.
    float music = 0.0f;
    for (const MusicLoop& loop : _loops) music = std::max(music, loop.peak + loop.layerPeak);
    heard += kMusicGain * music;
    for (const AmbientLoop& loop : _ambient)
        if (loop.voice != 0) heard += loop.peak * loop.gain;
    // A silent item would divide by zero below.
    if (item.Peak() <= 0.0f) return 1.0f;
    return std::clamp((kPeakBudget - heard) / item.Peak(), 0.0f, 1.0f);
}

void AudioService::SetPitch(VoiceId voice, float pitch) {
    if (!_backend) return;
    _backend->SetPitch(voice, pitch);
    for (auto& entry : _items) {
        for (Voice& v : entry.second.sounding) {
            if (v.voice != voice) continue;
            // The lower limit applies to the record alone; the backend gets the pitch as asked.
            // The end is worked out again from the start as if the whole sound ran at this pitch:
            // a 3 s sound at 1.5 ends 2 s after its start.
            v.pitch = std::max(static_cast<double>(pitch), kSlowestPitch);
            v.end = v.start + entry.second.seconds / v.pitch;
            return;
        }
    }
}

// Asking for the current music changes nothing, even with another layer. An unknown music id
// leaves the old one playing, while an unknown layer is merely dropped. An empty id makes
// FadeMusic take all loops down to silence.
void AudioService::PlayMusic(std::string_view audioId, std::string_view layerId) {
    if (audioId == _music) return;
    if (!audioId.empty() && !Has(audioId)) {
        ReportUnknown(audioId);
        return;
    }
    if (!layerId.empty() && !Has(layerId)) {
        ReportUnknown(layerId);
        layerId = {};
    }
    _music = std::string(audioId);
    _musicLayer = std::string(layerId);
    StartMusic();
}

// Only stores the level; the layer's voice follows at the next FadeMusic.
void AudioService::SetMusicLayerLevel(float level) { _layerLevel = std::clamp(level, 0.0f, 1.0f); }

// Does nothing when the music cannot or need not start, so callers can use it after any change of
// state. Loops of earlier music stay in the list, playing on at gain 0 once faded out, until their
// place is needed.
void AudioService::StartMusic() {
    if (!_enabled || !_backend || _music.empty()) return;
    const bool running = std::any_of(_loops.begin(), _loops.end(),
                                     [this](const MusicLoop& loop) { return loop.audioId == _music; });
    if (running) return;  // it fades back in where it is
    if (_loops.size() >= kMaxMusicLoops) {
        const auto quietest =
            std::min_element(_loops.begin(), _loops.end(),
                             [](const MusicLoop& a, const MusicLoop& b) { return a.gain < b.gain; });
        _backend->Stop(quietest->voice);
        if (quietest->layerVoice != 0) _backend->Stop(quietest->layerVoice);
        _loops.erase(quietest);
    }
    const ItemState* item = Find(_music);
    // Starts silent; FadeMusic brings it up over the next frames.
    MusicLoop loop{_music, _backend->PlayLoop(_music, 0.0f), 0.0f, item ? item->Peak() : 0.0f};
    // Started in the same moment as the music, so the two loops keep in step.
    if (const ItemState* layer = _musicLayer.empty() ? nullptr : Find(_musicLayer)) {
        loop.layerVoice = _backend->PlayLoop(_musicLayer, 0.0f);
        loop.layerPeak = layer->Peak();
    }
    _loops.push_back(std::move(loop));
}

// The choice in _music is kept, so a later StartMusic begins the same piece from its start.
void AudioService::StopMusic() {
    if (_backend)
        for (const MusicLoop& loop : _loops) {
            _backend->Stop(loop.voice);
            if (loop.layerVoice != 0) _backend->Stop(loop.layerVoice);
        }
    _loops.clear();
}

void AudioService::FadeMusic(float seconds) {
    if (!_backend || seconds <= 0.0f) return;
    // A change between silence and kMusicGain takes kMusicFadeSeconds: a frame lasting a hundredth
    // of that time moves the gain by a hundredth of kMusicGain.
    const float step = kMusicGain * seconds / kMusicFadeSeconds;
    for (MusicLoop& loop : _loops) {
        const float target = loop.audioId == _music ? kMusicGain : 0.0f;
        const float gain =
            loop.gain < target ? std::min(loop.gain + step, target) : std::max(loop.gain - step, target);
        if (gain != loop.gain) {
            loop.gain = gain;
            _backend->SetGain(loop.voice, gain);
        }
        // Called even when the music's gain stands still, because the layer level may have changed
        // by itself.
        SetLayerGain(loop);
    }
}

void AudioService::SetLayerGain(MusicLoop& loop) {
    const float gain = loop.gain * _layerLevel;
    if (loop.layerVoice == 0 || gain == loop.layerGain) return;
    loop.layerGain = gain;
    _backend->SetGain(loop.layerVoice, gain);
}

AudioService::AmbientLoop* AudioService::FindAmbient(std::string_view audioId) {
    for (AmbientLoop& loop : _ambient)
        if (loop.audioId == audioId) return &loop;
    return nullptr;
}

// Can be called every frame: the backend hears of a playing loop only when gain or pitch changes.
// An id takes a slot at its first call, even at gain 0, and keeps it until LoadItems. A loop
// turned down to 0 goes on playing silently, so it comes back in mid-course.
void AudioService::SetAmbient(std::string_view audioId, float gain, float pitch) {
    AmbientLoop* loop = FindAmbient(audioId);
    if (!loop) {
        if (!Has(audioId)) {
            ReportUnknown(audioId);
            return;
        }
        if (_ambient.size() >= kMaxAmbientLoops) {
            Log::Error("ambient loop \"" + std::string(audioId) +
                       "\" not played: " + std::to_string(kMaxAmbientLoops) + " play already");
            return;
        }
        loop = &_ambient.emplace_back();
        loop->audioId = std::string(audioId);
    }
    gain = std::clamp(gain, 0.0f, 1.0f);
    // Compared before the new values are stored, or no change would ever show.
    const bool changed = gain != loop->gain || pitch != loop->pitch;
    loop->gain = gain;
    loop->pitch = pitch;
    if (!_enabled || !_backend) return;
    // Tested ahead of the change check, so a loop that was stopped starts again even when it is
    // asked for with the same values.
    if (loop->voice == 0) {
        if (gain <= 0.0f) return;
        const ItemState* item = Find(audioId);
        loop->peak = item ? item->Peak() : 0.0f;
        loop->voice = _backend->PlayLoop(loop->audioId, gain);
        _backend->SetPitch(loop->voice, pitch);
        return;
    }
    if (!changed) return;
    _backend->SetGain(loop->voice, gain);
    _backend->SetPitch(loop->voice, pitch);
}

// The gain last asked for, which may be above 0 while no voice plays.
float AudioService::AmbientGain(std::string_view audioId) const {
    for (const AmbientLoop& loop : _ambient)
        if (loop.audioId == audioId) return loop.gain;
    return 0.0f;
}

void AudioService::StopAmbient() {
    for (AmbientLoop& loop : _ambient) {
        if (_backend && loop.voice != 0) _backend->Stop(loop.voice);
        loop.voice = 0;
    }
}

void AudioService::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (!_enabled) {
        StopMusic();
        StopAmbient();
        // Single sounds are not stopped one by one; the master gain of 0 below silences them, and
        // here they are just forgotten.
        for (auto& entry : _items) entry.second.sounding.clear();
        _fading.clear();
    }
    if (_backend) _backend->SetMasterGain(_enabled ? 1.0f : 0.0f);
    // Returns at once after disabling. After enabling, the music starts afresh, while ambient
    // loops wait for their next SetAmbient.
    StartMusic();
}

std::map<std::string, int> AudioService::StartedCounts() const {
    std::map<std::string, int> counts;
    for (const auto& [audioId, item] : _items)
        if (item.started > 0) counts.emplace(audioId, item.started);
    return counts;
}

int AudioService::StartedCount(std::string_view audioId) const {
    const auto it = _items.find(audioId);
    return it != _items.end() ? it->second.started : 0;
}

void AudioService::EndFrame(double realSeconds) {
    const double elapsed = realSeconds - _now;
    _now = realSeconds;
    // A clock that steps back counts as no time passed, so the fade never runs in reverse.
    FadeMusic(static_cast<float>(std::max(elapsed, 0.0)));
    if (const Camera* camera = Camera::Main()) {
        const SceneNode& node = camera->Node();
        const Quat rotation = node.Rotation();  // worked out once for both axes
        SetListener(node.Position(), rotation.Forward(), rotation.Up());
    }
}

void AudioService::SetListener(Vec3 position, Vec3 forward, Vec3 up) {
    if (_backend) _backend->SetListener(position, forward, up);
}

}  // namespace sleigh

/*
 * Plays mono 16-bit sounds through OpenAL: Load keeps one AL buffer per sound id, and Play or
 * PlayLoop attaches it to one of a fixed set of sources, split into a range for effects and a
 * range for loops. Each start yields a voice id that packs a serial number with the source index.
 * Later calls turn the id back into a source through SourceOf, so an id whose source has been
 * reused or released is ignored. Open and OpenLoopback both finish in OnDevice, which makes the
 * context current and creates the sources before anything can be loaded or played.
 */
#include "backends/openal/OpenAlAudio.h"

// The browser's OpenAL (emscripten's, on Web Audio) has none of OpenAL Soft's extensions, and no ALSA.
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sleigh {
namespace {

// A voice id is (serial << 5) | source index: serial 3 on source 2 gives 3 * 32 + 2 = 98.
constexpr uint32_t kSourceBits = 5;
static_assert((1 << kSourceBits) == OpenAlAudio::kSourceCount, "a voice id packs the source index in 5 bits");
constexpr uint32_t kSourceMask = (1u << kSourceBits) - 1u;
// Serials stay below 2^27, so shifting one left by 5 still fits 32 bits.
constexpr uint32_t kSerialLimit = 1u << (32 - kSourceBits);

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The game's left-handed axes to OpenAL's right-handed ones.
Vec3 ToAl(Vec3 v) { return {v.x, v.y, -v.z}; }

// NaN or infinity plays at normal pitch; std::clamp alone would let NaN through.
float SafePitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    return std::clamp(pitch, OpenAlAudio::kMinPitch, OpenAlAudio::kMaxPitch);
}

// alcGetError also clears the code, so it is read once and kept for both forms of the text.
std::string AlcErrorText(ALCdevice* device) {
    const ALCenum code = alcGetError(device);
    const ALCchar* text = alcGetString(device, code);
    return text != nullptr ? std::string(text) : "error " + std::to_string(code);
}

// A gain that is not finite becomes silence rather than full volume; 1.5 becomes 1.
float UnitGain(float gain) { return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f; }

// Gives the failing caller its null result and the reason in one statement; `error` may be null
// when the caller wants no text.
std::unique_ptr<OpenAlAudio> Failed(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = "OpenAL: " + reason;
    return nullptr;
}

#ifndef __EMSCRIPTEN__
/// ALSA's error callback, variadic like snd_lib_error_handler_t.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// While it lives, OpenAL Soft logs nothing and ALSA's error lines go nowhere: without a sound device the
/// two print about nine lines while the device is opened, and the caller says it in one. ALSA is reached
/// through the copy OpenAL Soft itself loads, so the game does not link it. A user who sets
/// ALSOFT_LOGLEVEL keeps both logs.
class QuietDeviceOpening {
public:
    QuietDeviceOpening() {
        if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) return;
        // Read when OpenAL Soft first initialises, which is the first device call.
        setenv("ALSOFT_LOGLEVEL", "0", 1);
        // Without the library or the symbol, the pointers stay null and the destructor skips the
        // matching step.
        _alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (_alsa == nullptr) return;
        _setHandler = reinterpret_cast<SetHandler>(dlsym(_alsa, "snd_lib_error_set_handler"));
        if (_setHandler != nullptr) _setHandler(&IgnoreAlsaError);
    }
    ~QuietDeviceOpening() {
        // The handler is reset before dlclose, because the call goes through the library that
        // dlclose may unload.
        if (_setHandler != nullptr) _setHandler(nullptr);  // ALSA's own handler again
        if (_alsa != nullptr) dlclose(_alsa);
    }
    // A copy would close the same library handle twice.
    QuietDeviceOpening(const QuietDeviceOpening&) = delete;
    QuietDeviceOpening& operator=(const QuietDeviceOpening&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* _alsa = nullptr;
    SetHandler _setHandler = nullptr;
};
#else
/// The browser's OpenAL prints nothing of its own while a device opens.
struct QuietDeviceOpening {};
#endif

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(std::string* error) {
    ALCdevice* device = nullptr;
    {
        // The block ends the quiet period as soon as the device call returns, before the context
        // is made.
        const QuietDeviceOpening quiet;
        device = alcOpenDevice(nullptr);
    }
    if (device == nullptr) return Failed(error, "no audio device could be opened");
    return OnDevice(device, nullptr, error);
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::OpenLoopback(int sampleRate, std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)sampleRate;
    return Failed(error, "no loopback support");
#else
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        return Failed(error, "no loopback support");
    }
    // Extension functions are looked up at run time. If either is missing no device is opened, so
    // the failure below has nothing to close.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback != nullptr && render != nullptr ? openLoopback(nullptr) : nullptr;
    if (device == nullptr) return Failed(error, "no loopback device could be opened");
    // Pairs of key and value ended by 0. Stereo and 16-bit must match the interleaved int16_t
    // samples that RenderStereo hands out.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    std::unique_ptr<OpenAlAudio> audio = OnDevice(device, attributes, error);
    if (audio != nullptr) audio->_renderLoopback = render;
    return audio;
#endif
}

// Takes over `device` whatever the outcome: closed here when the context fails, otherwise by the
// destructor of the object built from it.
std::unique_ptr<OpenAlAudio> OpenAlAudio::OnDevice(ALCdevice* device, const ALCint* attributes,
                                                   std::string* error) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        // The text is built first, since it queries the device that is closed just below.
        const std::string reason = "no context on the device (" + AlcErrorText(device) + ")";
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return Failed(error, reason);
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    std::unique_ptr<OpenAlAudio> audio(new OpenAlAudio(device, context, name != nullptr ? name : "?"));
    // On failure the reason is copied out before `audio` is destroyed, and its destructor then
    // releases the context and the device.
    if (!audio->CreateSources()) return Failed(error, "no sources (" + audio->_lastError + ")");
    return audio;
}

OpenAlAudio::OpenAlAudio(ALCdevice* device, ALCcontext* context, std::string deviceName)
    : _device(device), _context(context), _deviceName(std::move(deviceName)) {
    _buffers.reserve(32);
}

OpenAlAudio::~OpenAlAudio() {
    // A zero first source means CreateSources failed, so there are none to delete. Sources go
    // before buffers because OpenAL refuses to delete a buffer still attached to a source.
    if (_sources[0] != 0) {
        alSourceStopv(kSourceCount, _sources.data());
        alDeleteSources(kSourceCount, _sources.data());
    }
    for (const auto& entry : _buffers) alDeleteBuffers(1, &entry.second);
    // A context has to stop being current before it is destroyed, and the device is closed last,
    // once its context is gone.
    if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

bool OpenAlAudio::CreateSources() {
    // Clears any earlier error, so the check below reports alGenSources alone.
    alGetError();
    alGenSources(kSourceCount, _sources.data());
    if (!CheckAl("alGenSources")) {
        _sources.fill(0);
        return false;
    }
    // Full gain up to the reference distance, then falling with distance (half at twice the
    // reference, with the default rolloff) until the maximum distance, beyond which it falls no
    // further.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (const ALuint source : _sources) {
        alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
    }
    return CheckAl("source set-up");
}

// Loading an id again replaces its sound. Empty input returns before that and leaves the earlier
// sound in place, while an OpenAL failure after the old buffer is deleted leaves the id unloaded.
void OpenAlAudio::Load(const std::string& audioId, const SoundBuffer& buffer) {
    if (buffer.samples.empty() || buffer.sampleRate <= 0) return;
    const auto existing = _buffers.find(audioId);
    if (existing != _buffers.end()) {
        StopSourcesUsing(existing->second);
        alDeleteBuffers(1, &existing->second);
        _buffers.erase(existing);
    }
    ALuint handle = 0;
    alGenBuffers(1, &handle);
    if (!CheckAl("alGenBuffers")) return;
    // OpenAL wants bytes, not samples: 1000 samples are 2000 bytes.
    const auto bytes = static_cast<ALsizei>(buffer.samples.size() * sizeof(int16_t));
    alBufferData(handle, AL_FORMAT_MONO16, buffer.samples.data(), bytes, buffer.sampleRate);
    if (!CheckAl("alBufferData")) {
        alDeleteBuffers(1, &handle);
        return;
    }
    _buffers.emplace(audioId, handle);
}

VoiceId OpenAlAudio::Play(const std::string& audioId, bool positional, Vec3 position, float pitch,
                          float gain) {
    const auto found = _buffers.find(audioId);
    if (found == _buffers.end()) return kNoVoice;
    // Only the effect range is searched, so a burst of effects can't take a source from a loop.
    const int index = ChooseSource(0, kEffectSourceCount);
    const ALuint source = _sources[index];
    // The chosen source may still be sounding, and OpenAL rejects a new buffer on a playing
    // source, which Start is about to set.
    alSourceStop(source);
    alSourcef(source, AL_PITCH, SafePitch(pitch));
    // A position that is not finite falls back to unplaced: relative to the listener at distance
    // zero, hence no attenuation.
    const bool placed = positional && IsFinite(position);
    const Vec3 at = placed ? ToAl(position) : Vec3::Zero();
    alSourcei(source, AL_SOURCE_RELATIVE, placed ? AL_FALSE : AL_TRUE);
    alSource3f(source, AL_POSITION, at.x, at.y, at.z);
    return Start(index, found->second, false, gain);
}

VoiceId OpenAlAudio::PlayLoop(const std::string& audioId, float gain) {
    const auto found = _buffers.find(audioId);
    if (found == _buffers.end()) return kNoVoice;
    const int index = ChooseSource(kEffectSourceCount, kLoopSourceCount);
    const ALuint source = _sources[index];
    alSourceStop(source);
    // Sources are reused, so a pitch left by SetPitch on an earlier loop has to be undone.
    alSourcef(source, AL_PITCH, 1.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return Start(index, found->second, true, gain);
}

// Expects a stopped source with pitch and position already set. An OpenAL error is only noted in
// _lastError; the voice id is returned regardless.
VoiceId OpenAlAudio::Start(int index, ALuint buffer, bool loop, float gain) {
    const ALuint source = _sources[index];
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, UnitGain(gain));
    alSourcePlay(source);
    CheckAl(loop ? "PlayLoop" : "Play");
    _playSerial = (_playSerial + 1) % kSerialLimit;
    // Serial 0 is skipped on wrapping, since on source 0 it would give id 0, the value that marks
    // a source never used.
    if (_playSerial == 0) _playSerial = 1;
    const VoiceId voice = (_playSerial << kSourceBits) | static_cast<uint32_t>(index);
    // Overwriting the entry is what retires the previous voice of this source: its id no longer
    // matches in SourceOf.
    _voiceOnSource[index] = voice;
    _released[index] = false;
    return voice;
}

void OpenAlAudio::SetPitch(VoiceId voice, float pitch) {
    const int index = SourceOf(voice);
    if (index < 0) return;
    alSourcef(_sources[index], AL_PITCH, SafePitch(pitch));
    CheckAl("SetPitch");
}

// Mutes the voice instead of stopping the source, which runs silently to the end of its buffer now
// that looping is off. Marking it released makes the id dead at once, so a later SetGain can't
// make it audible again, and lets ChooseSource take it early.
void OpenAlAudio::Stop(VoiceId voice) {
    const int index = SourceOf(voice);
    if (index < 0) return;
    alSourcef(_sources[index], AL_GAIN, 0.0f);
    alSourcei(_sources[index], AL_LOOPING, AL_FALSE);
    _released[index] = true;
    CheckAl("Stop");
}

void OpenAlAudio::SetGain(VoiceId voice, float gain) {
    const int index = SourceOf(voice);
    if (index < 0) return;
    alSourcef(_sources[index], AL_GAIN, UnitGain(gain));
    CheckAl("SetGain");
}

// The listener's gain multiplies that of each source, so voices keep their own gains.
void OpenAlAudio::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, UnitGain(gain));
    CheckAl("SetMasterGain");
}

void OpenAlAudio::SetListener(Vec3 position, Vec3 forward, Vec3 up) {
    // One bad vector drops the whole update and the last pose stays.
    if (!IsFinite(position) || !IsFinite(forward) || !IsFinite(up)) return;
    const Vec3 at = ToAl(position);
    const Vec3 f = ToAl(forward);
    const Vec3 u = ToAl(up);
    // OpenAL takes the facing direction first, then up, in one array of six.
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, at.x, at.y, at.z);
    alListenerfv(AL_ORIENTATION, orientation);
    CheckAl("SetListener");
}

// Does nothing unless OpenLoopback made this object. A frame is a left and right pair, so 480
// frames fill 960 values.
void OpenAlAudio::RenderStereo(int16_t* interleaved, int frames) {
    if (_renderLoopback == nullptr || interleaved == nullptr || frames <= 0) return;
    _renderLoopback(_device, interleaved, frames);
}

// False also for a stopped voice whose source is still running out in silence, because SourceOf
// rejects released voices.
bool OpenAlAudio::IsPlaying(VoiceId voice) const {
    const int index = SourceOf(voice);
    if (index < 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(_sources[index], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlAudio::Pitch(VoiceId voice) const {
    const int index = SourceOf(voice);
    if (index < 0) return 0.0f;
    ALfloat pitch = 0.0f;
    alGetSourcef(_sources[index], AL_PITCH, &pitch);
    return pitch;
}

// The voice's own gain without the master gain; 0 for a voice that is gone.
float OpenAlAudio::Gain(VoiceId voice) const {
    const int index = SourceOf(voice);
    if (index < 0) return 0.0f;
    ALfloat gain = 0.0f;
    alGetSourcef(_sources[index], AL_GAIN, &gain);
    return gain;
}

// Picks in order of least harm: an idle source, then a busy one already released, then the oldest
// voice, which is cut off. Within each group the smallest id wins, so never used sources go first.
// `count` must be at least 1.
int OpenAlAudio::ChooseSource(int first, int count) const {
    int finished = -1;
    int released = -1;
    int oldest = first;
    for (int i = first; i < first + count; ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(_sources[i], AL_SOURCE_STATE, &state);
        const bool busy = state == AL_PLAYING || state == AL_PAUSED;
        // Voice ids grow with each play, so the smallest is the oldest (never used sources hold 0).
        if (!busy && (finished < 0 || _voiceOnSource[i] < _voiceOnSource[finished])) finished = i;
        if (busy && _released[i] && (released < 0 || _voiceOnSource[i] < _voiceOnSource[released]))
            released = i;
        if (_voiceOnSource[i] < _voiceOnSource[oldest]) oldest = i;
    }
    if (finished >= 0) return finished;
    return released >= 0 ? released : oldest;
}

// The mask keeps the index within the array even for a made-up id. Voice 98 maps to source 2 only
// while that entry still holds 98; once serial 40 starts there (id 1282), 98 gives -1.
int OpenAlAudio::SourceOf(VoiceId voice) const {
    if (voice == kNoVoice) return -1;
    const auto index = static_cast<int>(voice & kSourceMask);
    return _voiceOnSource[index] == voice && !_released[index] ? index : -1;
}

// Looks at idle sources too, since a finished one keeps its buffer attached and would block the
// deletion in Load.
void OpenAlAudio::StopSourcesUsing(ALuint buffer) {
    for (const ALuint source : _sources) {
        ALint attached = 0;
        alGetSourcei(source, AL_BUFFER, &attached);
        if (static_cast<ALuint>(attached) != buffer) continue;
        alSourceStop(source);
        // Detaching is allowed only once the source has stopped.
        alSourcei(source, AL_BUFFER, 0);
    }
}

// Reading the error also clears it, so a failure is reported by the first check after it. Success
// leaves the older _lastError text in place.
bool OpenAlAudio::CheckAl(const char* operation) {
    const ALenum code = alGetError();
    if (code == AL_NO_ERROR) return true;
    const ALchar* text = alGetString(code);
    _lastError = std::string(operation) + ": " + (text != nullptr ? text : std::to_string(code));
    return false;
}

}  // namespace sleigh

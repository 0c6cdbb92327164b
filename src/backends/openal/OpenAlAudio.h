#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace sleigh {

/// Audio backend of play on OpenAL Soft: one buffer per id and a fixed pool of sources, so playing a sound
/// never allocates; a few sources are kept for loops (music). Only one instance should be open at a time
/// (it owns the current OpenAL context).
///
/// Opening keeps OpenAL Soft and ALSA from writing their own lines to stderr when there is no device (the
/// caller says so once); setting ALSOFT_LOGLEVEL lets both speak again.
///
/// The game's axes are left-handed (+x right, +y up, +z forward) and OpenAL's right-handed, so z is
/// mirrored on the way in.
class OpenAlAudio final : public AudioBackend {
public:
    /// sources in all: the most sounds heard at once, loops included
    static constexpr int kSourceCount = 32;
    /// sources kept for loops: two music loops with their layers, and the ambient ones
    static constexpr int kLoopSourceCount = 6;
    /// sources shared by the sounds played once
    static constexpr int kEffectSourceCount = kSourceCount - kLoopSourceCount;
    /// accepted pitch factors; others are clamped into this range
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 8.0f;
    /// metres within which a positional sound plays at full volume: the follow camera sits 20 to 40 m
    /// from the ball, and what happens at the ball should sound close
    static constexpr float kReferenceDistance = 30.0f;
    /// metres beyond which a positional sound gets no quieter
    static constexpr float kMaxDistance = 400.0f;
    /// the voice id of nothing (an unknown id was played)
    static constexpr VoiceId kNoVoice = 0;

    /// Opens the default device. Returns null and writes the reason into `error` (if given) when no
    /// device or context can be opened; the caller then runs silent.
    static std::unique_ptr<OpenAlAudio> Open(std::string* error);
    /// Opens a loopback device (ALC_SOFT_loopback) that plays nowhere: the caller pulls the mix with
    /// RenderStereo. For checks of what the listener hears. Null with the reason when unsupported.
    static std::unique_ptr<OpenAlAudio> OpenLoopback(int sampleRate, std::string* error);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    /// Uploads the sound; loading an id again replaces its sound (voices playing the old one stop).
    /// An empty buffer is ignored and the id stays silent.
    void Load(const std::string& audioId, const SoundBuffer& buffer) override;
    /// Plays on a finished source (the longest finished), or else stops the oldest voice to make room.
    /// Returns kNoVoice for an id that was never loaded.
    VoiceId Play(const std::string& audioId, bool positional, Vec3 position, float pitch,
                 float gain) override;
    /// Changes the pitch of a voice still on its source; a voice whose source was reused is ignored.
    void SetPitch(VoiceId voice, float pitch) override;
    /// Fades the voice out over one mixing update (a cut clicks) and lets it end silently; its source is
    /// the first to be taken when every source is busy. The voice counts as stopped at once.
    void Stop(VoiceId voice) override;
    /// Loops on a source of its own (a finished one, else the oldest loop's). kNoVoice for an unknown id.
    VoiceId PlayLoop(const std::string& audioId, float gain) override;
    /// Clamped to 0..1; a voice whose source was reused is ignored.
    void SetGain(VoiceId voice, float gain) override;
    void SetMasterGain(float gain) override;
    void SetListener(Vec3 position, Vec3 forward, Vec3 up) override;

    /// Whether the voice is still sounding.
    bool IsPlaying(VoiceId voice) const;
    /// Pitch factor of the voice, or 0 when the voice is no longer on its source.
    float Pitch(VoiceId voice) const;
    /// Gain of the voice, or 0 when the voice is no longer on its source.
    float Gain(VoiceId voice) const;
    /// Mixes the next `frames` frames of a loopback device into `interleaved` (left, right, ...);
    /// does nothing on a device that is not a loopback one.
    void RenderStereo(int16_t* interleaved, int frames);
    /// Name of the device opened.
    const std::string& DeviceName() const { return _deviceName; }
    /// The last OpenAL error met (operation and code), empty when every call succeeded.
    const std::string& LastError() const { return _lastError; }

private:
    using RenderFunction = void (*)(ALCdevice*, ALCvoid*, ALCsizei);

    static std::unique_ptr<OpenAlAudio> OnDevice(ALCdevice* device, const ALCint* attributes,
                                                 std::string* error);
    OpenAlAudio(ALCdevice* device, ALCcontext* context, std::string deviceName);
    bool CreateSources();
    /// The source to play on among [first, first + count): a finished one, else a stopped one still fading,
    /// else the oldest voice's.
    int ChooseSource(int first, int count) const;
    /// Puts the buffer on the source and plays it; returns the new voice.
    VoiceId Start(int index, ALuint buffer, bool loop, float gain);
    int SourceOf(VoiceId voice) const;
    void StopSourcesUsing(ALuint buffer);
    bool CheckAl(const char* operation);

    ALCdevice* _device;
    ALCcontext* _context;
    std::string _deviceName;
    /// alcRenderSamplesSOFT on a loopback device, otherwise null
    RenderFunction _renderLoopback = nullptr;
    std::array<ALuint, kSourceCount> _sources{};
    /// voice currently (or last) on each source; kNoVoice when the source was never used
    std::array<VoiceId, kSourceCount> _voiceOnSource{};
    /// the source's voice was stopped and plays out silently
    std::array<bool, kSourceCount> _released{};
    std::unordered_map<std::string, ALuint> _buffers;
    /// counts plays; a voice id is this serial and the source index packed together
    uint32_t _playSerial = 0;
    std::string _lastError;
};

}  // namespace sleigh

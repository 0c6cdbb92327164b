#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundRecipe.h"

namespace sleigh {

class AudioLibrary;
class AudioService;
class SceneNode;

/// A playing sound returned by the audio front; its pitch can be set. A default handle plays nothing.
class SoundHandle {
public:
    SoundHandle() = default;
    SoundHandle(AudioService* service, VoiceId voice) : _service(service), _voice(voice) {}
    void SetPitch(float pitch);
    bool IsValid() const { return _service != nullptr; }
    VoiceId Voice() const { return _voice; }

private:
    AudioService* _service = nullptr;
    VoiceId _voice = 0;
};

/// The audio front: plays audio items by id (declared in content/audio/audio.json), optionally at a
/// node (positional), and one music loop at a time. An unknown id is logged once and plays nothing.
/// Without a backend nothing is heard, but plays are still counted.
///
/// Mix rules kept here, whatever the backend: an item sounds at most `voices` times at once (its recipe's
/// value), a further play stops its oldest voice; everything heard at once, each voice counted at the
/// loudest it has still to play, stays within kPeakBudget: a new voice that would go beyond it starts
/// quieter, so a burst never clips; music fades from one loop to the next, and a loop faded out keeps
/// running silently, so coming back to it never restarts it. A music loop may carry a layer (a loop of
/// the same length started with it, so the two stay in step) whose level the game sets from moment to
/// moment; beside the music, ambient loops (wind) play at a gain and pitch the game sets each frame.
class AudioService {
public:
    /// seconds a music loop takes to fade in or out
    static constexpr float kMusicFadeSeconds = 1.0f;
    /// gain of the music: about 7 dB down, so it sits some 15 dB under a burst of effects
    static constexpr float kMusicGain = 0.45f;
    /// loops kept running at once (the current one and the one fading out)
    static constexpr size_t kMaxMusicLoops = 2;
    /// ambient loops kept at once
    static constexpr size_t kMaxAmbientLoops = 2;
    /// The most the voices heard at once may add up to, in units of one sound's full scale. OpenAL Soft
    /// plays a flat sound at 0.6 of its level on each of the two channels, so the mix stays under -1.6 dBFS.
    static constexpr float kPeakBudget = 1.4f;
    /// seconds of the blocks in which a sound's loudness is followed
    static constexpr double kBlockSeconds = 0.01;
    /// seconds a stopped voice goes on sounding while it fades
    static constexpr double kStopFadeSeconds = 0.05;

    AudioService();
    ~AudioService();

    /// Renders the audio items (once per process and file) and loads them into the backend.
    void SetBackend(AudioBackend* backend);
    AudioBackend* Backend() const { return _backend; }
    /// Reads the item declarations (content/audio/audio.json); called by the engine at start. Errors are
    /// logged, not fatal. The sounds are rendered only when a backend is there to hear them.
    void LoadItems(const std::string& contentDir);

    SoundHandle Play(std::string_view audioId, const SceneNode* at = nullptr);
    bool Has(std::string_view audioId) const;
    /// Changes the pitch of a voice started by Play.
    void SetPitch(VoiceId voice, float pitch);

    /// Makes `audioId` (a loop) the music, fading from the one before; the same id again changes nothing.
    /// An empty id fades the music out. An unknown id is logged once and leaves the music as it is.
    /// `layerId` (a loop of the same length, or none) starts with the music and plays at its level times
    /// the music's gain; an unknown layer is logged once and the music plays without one.
    void PlayMusic(std::string_view audioId, std::string_view layerId = {});
    /// How loud the music's layer plays, 0..1 (values outside are clamped); 0 at start.
    void SetMusicLayerLevel(float level);
    float MusicLayerLevel() const { return _layerLevel; }
    /// Plays the ambient loop `audioId` at `gain` (0..1) and `pitch`: started on the first call with a
    /// gain above 0, kept running silently at gain 0. Switched off, nothing plays; the next call after the
    /// switch is on again starts it. An unknown id is logged once.
    void SetAmbient(std::string_view audioId, float gain, float pitch);
    /// The gain last set for an ambient loop (0 for one never set).
    float AmbientGain(std::string_view audioId) const;
    /// The music asked for last ("" for none).
    const std::string& Music() const { return _music; }

    /// The player's sound switch: off silences everything at once and starts nothing until it is on again.
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }

    /// Plays started per id since the start (music not included), ids never played left out.
    std::map<std::string, int> StartedCounts() const;
    int StartedCount(std::string_view audioId) const;

    /// Once per frame, after the frame's hooks: advances the clock of voices and fades (real seconds since
    /// start) and places the listener at the main camera.
    void EndFrame(double realSeconds);
    /// Places the listener.
    void SetListener(Vec3 position, Vec3 forward, Vec3 up);

private:
    /// One voice of an item still sounding (as far as its length and pitch tell).
    struct Voice {
        VoiceId voice = 0;
        double start = 0.0;
        double end = 0.0;
        double pitch = 1.0;
        float gain = 1.0f;
    };
    struct ItemState {
        double seconds = 0.0;  ///< length at pitch 1
        int voices = 1;        ///< most heard at once
        bool loop = false;
        int started = 0;
        /// the loudest sample from each block of kBlockSeconds to the end, 0..1 of full scale
        std::vector<float> tailPeaks;
        std::vector<Voice> sounding;  ///< oldest first, at most `voices`
        float Peak() const { return tailPeaks.empty() ? 0.0f : tailPeaks.front(); }
    };
    struct MusicLoop {
        std::string audioId;
        VoiceId voice = 0;
        float gain = 0.0f;
        float peak = 0.0f;       ///< its loudest sample, 0..1 of full scale
        VoiceId layerVoice = 0;  ///< 0 without a layer
        float layerPeak = 0.0f;
        float layerGain = 0.0f;  ///< last sent to the backend
    };
    struct AmbientLoop {
        std::string audioId;
        VoiceId voice = 0;  ///< 0 while not started
        float gain = 0.0f;
        float pitch = 1.0f;
        float peak = 0.0f;
    };
    /// A stopped voice while it fades.
    struct Fading {
        float level = 0.0f;
        double until = 0.0;
    };

    void LoadIntoBackend();
    /// Renders the declared items, once, and learns their lengths and loudness.
    void Render();
    ItemState* Find(std::string_view audioId);
    bool ReportUnknown(std::string_view audioId);
    /// Drops ended voices; when the item is still at its limit, stops the oldest.
    void MakeRoom(ItemState& item);
    /// The loudest the voice has still to play, its gain included.
    float StillToCome(const ItemState& item, const Voice& voice) const;
    /// The gain a new play of `item` may have within the peak budget, 0..1.
    float GainWithinBudget(const ItemState& item);
    void StartMusic();
    void StopMusic();
    void FadeMusic(float seconds);
    void SetLayerGain(MusicLoop& loop);
    AmbientLoop* FindAmbient(std::string_view audioId);
    void StopAmbient();

    AudioBackend* _backend = nullptr;
    std::string _file;  ///< the declarations read by LoadItems
    std::shared_ptr<const std::map<std::string, SoundRecipe, std::less<>>> _recipes;
    std::shared_ptr<const AudioLibrary> _library;  ///< rendered, once a backend was set
    std::map<std::string, ItemState, std::less<>> _items;
    std::set<std::string, std::less<>> _reportedUnknown;
    bool _enabled = true;
    double _now = 0.0;
    std::string _music;
    std::string _musicLayer;
    float _layerLevel = 0.0f;
    std::vector<MusicLoop> _loops;
    std::vector<AmbientLoop> _ambient;
    std::vector<Fading> _fading;
};

}  // namespace sleigh

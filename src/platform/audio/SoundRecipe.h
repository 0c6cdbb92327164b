#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sleigh {

/// How to synthesise one sound: layers of simple oscillators mixed together, read from content.
///
/// JSON form (every field but `waveform`, `startHz` and `duration` is optional):
/// `{"seed": 7, "voices": 4, "layers": [{"waveform": "square", "startHz": 988, "endHz": 988, "delay": 0.0,
///   "duration": 0.2, "attack": 0.002, "decay": 0.08, "sustain": 0.5, "release": 0.1, "volume": 0.3,
///   "duty": 0.5, "vibratoHz": 6, "vibratoSemitones": 0.3, "arpeggio": [0, 5], "arpeggioStep": 0.05,
///   "lowpassHz": 4000}]}`
///
/// A tune is a recipe with `"loopSeconds"` (the length of a seamless loop) whose layers may carry
/// `"notes"` instead of `startHz`, `endHz` and `duration`: `{"notes": "C4 - E4 . G4", "step": 0.25, ...}`
/// plays one layer per note, `step` seconds per token; "-" holds the token before it one step longer and
/// "." is a rest. `notes` may also be a list of such texts (a bar each), played one after the other. Note
/// names are a letter A-G, an optional # or b and an octave (A4 = 440 Hz).
struct SoundRecipe {
    enum class Waveform : uint8_t { Sine, Square, Triangle, Saw, Noise };

    /// One oscillator with its own pitch sweep and envelope.
    struct Layer {
        Waveform waveform = Waveform::Sine;
        /// Hz at the start of the layer; for noise, the rate at which a new random value is drawn.
        float startHz = 440.0f;
        /// Hz at the end of the layer; the sweep is exponential (even in pitch).
        float endHz = 440.0f;
        /// seconds from the start of the sound to the start of this layer
        float delay = 0.0f;
        /// seconds the layer lasts, release included
        float duration = 0.2f;
        /// seconds from silence to full level
        float attack = 0.005f;
        /// seconds from full level down to the sustain level
        float decay = 0.05f;
        /// level held after the decay, 0..1 of full
        float sustain = 0.7f;
        /// seconds of fade-out at the end of the layer
        float release = 0.05f;
        /// peak amplitude, 0..1 of full scale
        float volume = 0.5f;
        /// fraction of the period a square wave is high, 0.05..0.95
        float duty = 0.5f;
        /// Hz of the vibrato (0 = none)
        float vibratoHz = 0.0f;
        /// semitones of vibrato swing either side of the pitch
        float vibratoSemitones = 0.0f;
        /// semitone offsets stepped through in order; the last one is held
        std::vector<float> arpeggio;
        /// seconds per arpeggio note
        float arpeggioStep = 0.08f;
        /// Hz cut-off of a one-pole low-pass filter (0 = no filter)
        float lowpassHz = 0.0f;

        /// seconds from the start of the sound to the end of this layer
        float End() const { return delay + duration; }
    };

    /// Longest sound a recipe may describe, in seconds; guards against typos that would allocate minutes.
    static constexpr float kMaxSeconds = 10.0f;
    /// Longest loop, in seconds.
    static constexpr float kMaxLoopSeconds = 30.0f;
    /// Plays of one sound heard at once when the recipe does not say.
    static constexpr int kDefaultVoices = 4;
    static constexpr int kMaxVoices = 16;

    /// the audio id the game plays it by
    std::string id;
    /// seed of the noise generator, so a sound renders the same every time
    uint32_t seed = 1;
    /// mixed together, each starting at its own delay
    std::vector<Layer> layers;
    /// most plays of this sound heard at once: a further play stops the oldest (coins come in bursts)
    int voices = kDefaultVoices;
    /// seconds of a seamless loop (music), 0 for a sound played once; layer tails wrap round to the start
    float loopSeconds = 0.0f;

    bool IsLoop() const { return loopSeconds > 0.0f; }
    /// seconds of the rendered sound: the loop's length, or the end of the last layer
    float Duration() const;

    /// Reads one recipe. Throws std::runtime_error "file: id: field: problem" on bad content.
    static SoundRecipe FromJson(const nlohmann::json& json, std::string_view file, std::string_view audioId);
};

}  // namespace sleigh

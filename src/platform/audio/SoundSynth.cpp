#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sleigh {
namespace {

using Layer = SoundRecipe::Layer;
using Waveform = SoundRecipe::Waveform;

constexpr double kTwoPi = 6.283185307179586;

/// Small deterministic generator (xorshift32); the same on every platform and library.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}
    /// A value in -1..1.
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483647.5f - 1.0f;
    }

private:
    uint32_t _state;
};

/// Softens the step of a discontinuous wave (saw, square) so high notes do not alias harshly.
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wave(Waveform waveform, double phase, double step, float duty, float held) {
    switch (waveform) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Waveform::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, step);
        case Waveform::Square: {
            const double high = phase < duty ? 1.0 : -1.0;
            const double fallPhase = std::fmod(phase + 1.0 - duty, 1.0);
            // Centre the wave: a duty other than one half has a constant offset.
            return high + PolyBlep(phase, step) - PolyBlep(fallPhase, step) - (2.0 * duty - 1.0);
        }
        case Waveform::Noise:
            return held;
    }
    return 0.0;
}

/// Level 0..1 at `t` seconds into the layer: attack, eased decay to sustain, eased release at the end.
float Envelope(const Layer& layer, float t) {
    const float attack = std::max(layer.attack, SoundSynth::kMinRamp);
    const float release = std::max(layer.release, SoundSynth::kMinRamp);
    float level = layer.sustain;
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + layer.decay) {
        const float left = 1.0f - (t - attack) / layer.decay;
        level = layer.sustain + (1.0f - layer.sustain) * left * left;
    }
    const float remaining = layer.duration - t;
    if (remaining < release) {
        const float fade = std::max(remaining, 0.0f) / release;
        level *= fade * fade;
    }
    return level;
}

float SemitoneRatio(float semitones) { return std::exp2(semitones / 12.0f); }

float ArpeggioRatio(const Layer& layer, float t) {
    if (layer.arpeggio.empty()) return 1.0f;
    const size_t note = std::min(static_cast<size_t>(t / layer.arpeggioStep), layer.arpeggio.size() - 1);
    return SemitoneRatio(layer.arpeggio[note]);
}

float VibratoRatio(const Layer& layer, float t) {
    if (layer.vibratoHz <= 0.0f || layer.vibratoSemitones <= 0.0f) return 1.0f;
    return SemitoneRatio(layer.vibratoSemitones * static_cast<float>(std::sin(kTwoPi * layer.vibratoHz * t)));
}

/// Hz at `t` seconds into the layer: the exponential sweep, then arpeggio and vibrato on top.
double Frequency(const Layer& layer, float t) {
    // A held pitch skips the power: tunes are hundreds of held notes.
    const double sweep = layer.endHz == layer.startHz
                             ? 1.0
                             : std::pow(static_cast<double>(layer.endHz) / layer.startHz, t / layer.duration);
    return layer.startHz * sweep * ArpeggioRatio(layer, t) * VibratoRatio(layer, t);
}

/// Adds one layer to the mix. In a loop the samples past the end wrap round to the start.
void MixLayer(const Layer& layer, uint32_t seed, int sampleRate, bool loop, std::vector<float>& mix) {
    if (mix.empty()) return;
    const size_t first = static_cast<size_t>(std::lround(layer.delay * sampleRate));
    const size_t count = static_cast<size_t>(std::lround(layer.duration * sampleRate));
    const size_t last = loop ? first + std::min(count, mix.size()) : std::min(first + count, mix.size());
    const double nyquist = 0.5 * sampleRate;
    const float smoothing = layer.lowpassHz > 0.0f
                                ? static_cast<float>(1.0 - std::exp(-kTwoPi * layer.lowpassHz / sampleRate))
                                : 1.0f;
    NoiseSource noise(seed);
    float held = noise.Next();
    float filtered = 0.0f;
    double phase = 0.0;
    for (size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i - first) / static_cast<float>(sampleRate);
        const double step = std::min(Frequency(layer, t), nyquist) / sampleRate;
        const float raw = static_cast<float>(Wave(layer.waveform, phase, step, layer.duty, held));
        filtered += smoothing * (raw - filtered);
        mix[i < mix.size() ? i : i - mix.size()] += filtered * layer.volume * Envelope(layer, t);
        phase += step;
        if (phase >= 1.0) {
            phase -= 1.0;
            held = noise.Next();
        }
    }
}

void CheckSampleRate(int sampleRate) {
    if (sampleRate < SoundSynth::kMinSampleRate || sampleRate > SoundSynth::kMaxSampleRate) {
        throw std::invalid_argument("SoundSynth: sample rate " + std::to_string(sampleRate) + " is outside " +
                                    std::to_string(SoundSynth::kMinSampleRate) + ".." +
                                    std::to_string(SoundSynth::kMaxSampleRate));
    }
}

std::vector<int16_t> ToPcm16(const std::vector<float>& mix) {
    float peak = 0.0f;
    for (const float value : mix) peak = std::max(peak, std::abs(value));
    const float gain = peak > 1.0f ? 1.0f / peak : 1.0f;
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        const float value = std::clamp(mix[i] * gain, -1.0f, 1.0f);
        samples[i] = static_cast<int16_t>(std::lround(value * 32767.0f));
    }
    return samples;
}

}  // namespace

SoundBuffer SoundSynth::Render(const SoundRecipe& recipe, int sampleRate) {
    CheckSampleRate(sampleRate);
    std::vector<float> mix(static_cast<size_t>(std::lround(recipe.Duration() * sampleRate)), 0.0f);
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        // Each layer draws its own noise so adding a layer does not change the others.
        const uint32_t layerSeed = recipe.seed * 2654435761u + static_cast<uint32_t>(i) * 40503u + 1u;
        MixLayer(recipe.layers[i], layerSeed, sampleRate, recipe.IsLoop(), mix);
    }
    SoundBuffer buffer;
    buffer.sampleRate = sampleRate;
    buffer.samples = ToPcm16(mix);
    return buffer;
}

}  // namespace sleigh

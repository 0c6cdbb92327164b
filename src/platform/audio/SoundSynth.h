#pragma once
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundRecipe.h"

namespace sleigh {

/// Turns a recipe into mono 16-bit samples. The same recipe and rate always give the same samples.
class SoundSynth {
public:
    /// samples per second used when the caller does not choose
    static constexpr int kDefaultSampleRate = 44100;
    /// accepted sample rates, in samples per second
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;
    /// seconds of the shortest attack and release, so no layer starts or stops with a click
    static constexpr float kMinRamp = 0.001f;

    /// Renders `recipe.Duration()` seconds. A mix louder than full scale is scaled down, never clipped.
    /// Throws std::invalid_argument for a sample rate outside kMinSampleRate..kMaxSampleRate.
    static SoundBuffer Render(const SoundRecipe& recipe, int sampleRate = kDefaultSampleRate);
};

}  // namespace sleigh

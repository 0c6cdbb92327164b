/*
 * Renders small recipes through SoundSynth::Render and judges them by the 16-bit samples that come
 * back. A helper makes a layer with a flat envelope, a second wraps layers into a recipe, and the
 * tests then change the fields they are about. Pitch is measured by counting sign changes and
 * loudness by the largest absolute sample, so most bounds carry a tolerance. Renders that pass no
 * rate run at 44100 Hz, which is why index 22050 stands for half a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/SoundSynth.h"

namespace sleigh {
namespace {

using Waveform = SoundRecipe::Waveform;

// Full sustain with zero attack, decay and release holds the level steady, so pitch and peak can
// be measured anywhere in the layer. Equal start and end pitch means no sweep.
SoundRecipe::Layer Tone(Waveform waveform, float hz, float duration) {
    SoundRecipe::Layer layer;
    layer.waveform = waveform;
    layer.startHz = hz;
    layer.endHz = hz;
    layer.duration = duration;
    layer.attack = 0.0f;
    layer.decay = 0.0f;
    layer.sustain = 1.0f;
    layer.release = 0.0f;
    layer.volume = 0.8f;
    return layer;
}

SoundRecipe RecipeOf(std::vector<SoundRecipe::Layer> layers, uint32_t seed = 1) {
    SoundRecipe recipe;
    recipe.id = "Test";
    recipe.seed = seed;
    recipe.layers = std::move(layers);
    return recipe;
}

/// Sign changes in samples [first, last): two per cycle of a periodic wave.
int ZeroCrossings(const SoundBuffer& buffer, size_t first, size_t last) {
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i) {
        // Zero counts as positive: -3, 0, 4 is one crossing, and silence has none.
        if ((buffer.samples[i - 1] < 0) != (buffer.samples[i] < 0)) ++crossings;
    }
    return crossings;
}

int Peak(const SoundBuffer& buffer) {
    int peak = 0;
    // The absolute value is taken as int, where -32768 becomes 32768, a value int16_t cannot hold.
    for (const int16_t s : buffer.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(SoundSynthTest, RendersTheSameSamplesEveryTimeAndNoiseFollowsTheSeed) {
    SoundRecipe::Layer noise = Tone(Waveform::Noise, 8000.0f, 0.2f);
    const SoundRecipe recipe = RecipeOf({noise, Tone(Waveform::Saw, 300.0f, 0.2f)}, 5);

    const SoundBuffer first = SoundSynth::Render(recipe);
    EXPECT_EQ(first.samples, SoundSynth::Render(recipe).samples);
    // The layers are the same and only the seed goes from 5 to 6, so the seed alone must change
    // the samples.
    EXPECT_NE(first.samples, SoundSynth::Render(RecipeOf(recipe.layers, 6)).samples);
}

TEST(SoundSynthTest, LengthIsTheEndOfTheLastLayerAtTheSampleRate) {
    struct Case {
        float delay;
        float duration;
        int sampleRate;
        size_t samples;
    };
    // The end is delay plus duration: (0.25 + 0.5) * 44100 = 33075. 0.1f lies slightly above 0.1,
    // so the last case also shows that this excess adds no extra sample to 9600.
    for (const Case c : {Case{0.0f, 0.5f, 44100, 22050}, Case{0.25f, 0.5f, 44100, 33075},
                         Case{0.0f, 1.0f, 22050, 22050}, Case{0.1f, 0.1f, 48000, 9600}}) {
        // The 0.05 s layer comes first and ends earlier than this one in each case, so a length
        // taken from the first layer would fail.
        SoundRecipe::Layer late = Tone(Waveform::Sine, 440.0f, c.duration);
        late.delay = c.delay;
        const SoundBuffer buffer =
            SoundSynth::Render(RecipeOf({Tone(Waveform::Sine, 440.0f, 0.05f), late}), c.sampleRate);
        EXPECT_EQ(buffer.sampleRate, c.sampleRate);
        EXPECT_EQ(buffer.samples.size(), c.samples) << "delay " << c.delay << " rate " << c.sampleRate;
    }
}

TEST(SoundSynthTest, EveryWaveformPlaysItsFrequency) {
    constexpr float kHz = 500.0f;
    for (const Waveform waveform : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        const SoundBuffer buffer = SoundSynth::Render(RecipeOf({Tone(waveform, kHz, 1.0f)}));
        // One second at 500 Hz is 500 cycles, hence 1000 crossings. The slack of 4 covers the
        // edges of the buffer.
        EXPECT_NEAR(ZeroCrossings(buffer, 0, buffer.samples.size()), 2.0f * kHz, 4.0f)
            << "waveform " << static_cast<int>(waveform);
        EXPECT_GT(Peak(buffer), 0.7f * 32767.0f);
    }
}

TEST(SoundSynthTest, SweepAndArpeggioChangeThePitch) {
    SoundRecipe::Layer sweep = Tone(Waveform::Sine, 250.0f, 1.0f);
    sweep.endHz = 1000.0f;
    const SoundBuffer swept = SoundSynth::Render(RecipeOf({sweep}));
    // Exponential sweep: 250 * 4^t Hz, so the last tenth holds 4^0.9 times the cycles of the first.
    const double ratio =
        static_cast<double>(ZeroCrossings(swept, 39690, 44100)) / ZeroCrossings(swept, 0, 4410);
    // 4^0.9 is about 3.48. The first tenth holds only about 53 crossings, so one crossing more or
    // less moves the ratio by some 0.065, and the tolerance allows about two.
    EXPECT_NEAR(ratio, std::pow(4.0, 0.9), 0.15);

    SoundRecipe::Layer octave = Tone(Waveform::Square, 300.0f, 1.0f);
    // The steps are semitones: 0 keeps 300 Hz and 12 doubles it to 600 Hz. At 0.5 s a step, the
    // halves hold 150 and 300 cycles, so 300 and 600 crossings.
    octave.arpeggio = {0.0f, 12.0f};
    octave.arpeggioStep = 0.5f;
    const SoundBuffer stepped = SoundSynth::Render(RecipeOf({octave}));
    EXPECT_NEAR(ZeroCrossings(stepped, 0, 22050), 300, 3);
    EXPECT_NEAR(ZeroCrossings(stepped, 22050, 44100), 600, 3);
}

TEST(SoundSynthTest, EnvelopeRisesDecaysAndEndsInSilence) {
    SoundRecipe::Layer layer = Tone(Waveform::Square, 200.0f, 0.5f);
    layer.attack = 0.1f;
    layer.decay = 0.1f;
    layer.sustain = 0.25f;
    layer.release = 0.1f;
    const SoundBuffer buffer = SoundSynth::Render(RecipeOf({layer}));
    // Takes seconds, not indexes. A square wave holds its level between flips, so the peak of a
    // short window follows the envelope.
    auto peakIn = [&](float from, float to) {
        int peak = 0;
        for (size_t i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(buffer.samples[i])));
        }
        return peak;
    };
    EXPECT_LT(peakIn(0.0f, 0.01f), peakIn(0.09f, 0.11f) / 5);
    // Attack and decay are over at 0.2 s and the release takes the last 0.1 s, so this window sees
    // only the sustain level.
    EXPECT_NEAR(peakIn(0.25f, 0.35f), 0.25f * peakIn(0.09f, 0.11f), 0.05f * 32767);
    EXPECT_LT(peakIn(0.49f, 0.5f), 300);
    EXPECT_EQ(buffer.samples.back(), 0);
}

// The layer ends at 1.2 s, so its last 0.2 s, 8820 samples or 200 cycles, land at the start of the
// loop. It begins at sample 35280, and the silence check keeps 10 samples clear of both edges. At
// the seam, one sample of a 1000 Hz sine at volume 0.8 moves by at most about 0.11 of full scale,
// below the 0.2 allowed.
TEST(SoundSynthTest, ALoopHasItsOwnLengthAndATailPastTheEndWrapsToTheStart) {
    SoundRecipe::Layer tail = Tone(Waveform::Sine, 1000.0f, 0.4f);
    tail.delay = 0.8f;  // runs 0.2 s past the end of a 1 s loop
    SoundRecipe loop = RecipeOf({tail});
    loop.loopSeconds = 1.0f;
    const SoundBuffer buffer = SoundSynth::Render(loop);

    ASSERT_EQ(buffer.samples.size(), 44100u);
    auto peakIn = [&](size_t first, size_t last) {
        int peak = 0;
        for (size_t i = first; i < last; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(buffer.samples[i])));
        return peak;
    };
    EXPECT_GT(peakIn(0, 8820), 0.7f * 32767.0f) << "the wrapped tail plays at the start";
    EXPECT_EQ(peakIn(8830, 35270), 0) << "silence between the tail and the start of the layer";
    EXPECT_NEAR(ZeroCrossings(buffer, 0, 8820), 2 * 200, 2);
    // The wave goes on across the seam: the end and the start are one continuous sine.
    EXPECT_LT(std::abs(buffer.samples.front() - buffer.samples.back()), 0.2f * 32767.0f);
}

TEST(SoundSynthTest, LoudMixIsScaledIntoRangeInsteadOfClipping) {
    SoundRecipe::Layer full = Tone(Waveform::Saw, 220.0f, 0.3f);
    full.volume = 1.0f;
    const SoundBuffer single = SoundSynth::Render(RecipeOf({full}));
    const SoundBuffer quadruple = SoundSynth::Render(RecipeOf({full, full, full, full}));

    ASSERT_EQ(single.samples.size(), quadruple.samples.size());
    EXPECT_LE(Peak(quadruple), 32767);
    EXPECT_GT(Peak(quadruple), 32000);
    // Clipping would flatten the tops and break the match with the single wave, which a check of
    // the peak alone could not show.
    for (size_t i = 0; i < single.samples.size(); i += 97) {
        // The same wave four times over, scaled down by its peak, is the single wave scaled to full.
        const float expected = single.samples[i] * (32767.0f / Peak(single));
        ASSERT_NEAR(quadruple.samples[i], expected, 2.0f) << "sample " << i;
    }
}

TEST(SoundSynthTest, RejectsSampleRatesOutOfRange) {
    const SoundRecipe recipe = RecipeOf({Tone(Waveform::Sine, 440.0f, 0.1f)});
    // 7999 and 192001 pin the limits closely, and a bad rate must throw instead of being clamped.
    for (const int rate : {0, -44100, 7999, 192001}) {
        EXPECT_THROW(SoundSynth::Render(recipe, rate), std::invalid_argument) << rate;
    }
}

}  // namespace
}  // namespace sleigh

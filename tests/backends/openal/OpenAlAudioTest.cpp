/*
 * Exercises the OpenAL backend in three ways: on the null device for voice handling, with only
 * ALSA allowed for the failed open, and on a loopback device where the rendered samples are
 * measured. Both fixtures open the device and load "Tone" before each test, and skip when opening
 * fails. Tests then hold on to the VoiceId returned by Play or PlayLoop and use it to query or
 * change that voice. Many end by checking that LastError is still empty, so that a quietly failing
 * OpenAL call is noticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <unistd.h>

#include "backends/openal/OpenAlAudio.h"

namespace sleigh {
namespace {

/// A quiet tone long enough to still be playing when the test looks (the null device runs in real time).
SoundBuffer LongTone() {
    // 8000 * 20 samples at 8000 Hz last 20 seconds, and the step of 0.2 radians gives a tone of
    // about 255 Hz.
    SoundBuffer buffer;
    buffer.sampleRate = 8000;
    buffer.samples.resize(8000 * 20);
    for (size_t i = 0; i < buffer.samples.size(); ++i) {
        buffer.samples[i] = static_cast<int16_t>(1000.0 * std::sin(0.2 * static_cast<double>(i)));
    }
    return buffer;
}

class OpenAlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Open, since OpenAL Soft picks its drivers from the environment when it
        // is first used.
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string error;
        _audio = OpenAlAudio::Open(&error);
        if (_audio == nullptr) GTEST_SKIP() << "OpenAL cannot open even the null device: " << error;
        _audio->Load("Tone", LongTone());
    }

    std::unique_ptr<OpenAlAudio> _audio;
};

TEST_F(OpenAlAudioTest, PlaysFlatAndPlacedSoundsAndSetsPitch) {
    _audio->SetListener(Vec3(0.0f, 2.0f, -5.0f), Vec3::Forward(), Vec3::Up());
    const VoiceId flat = _audio->Play("Tone", false, Vec3::Zero(), 1.0f, 1.0f);
    const VoiceId placed = _audio->Play("Tone", true, Vec3(3.0f, 0.0f, 4.0f), 1.2f, 0.5f);

    ASSERT_NE(flat, OpenAlAudio::kNoVoice);
    ASSERT_NE(placed, OpenAlAudio::kNoVoice);
    EXPECT_NE(flat, placed);
    EXPECT_TRUE(_audio->IsPlaying(flat));
    EXPECT_TRUE(_audio->IsPlaying(placed));
    EXPECT_FLOAT_EQ(_audio->Pitch(placed), 1.2f);
    EXPECT_FLOAT_EQ(_audio->Gain(placed), 0.5f);
    _audio->SetPitch(flat, 1.5f);
    EXPECT_FLOAT_EQ(_audio->Pitch(flat), 1.5f);
    EXPECT_EQ(_audio->LastError(), "");
}

TEST_F(OpenAlAudioTest, BadInputIsIgnoredOrClampedWithoutAnOpenAlError) {
    EXPECT_EQ(_audio->Play("Missing", false, Vec3::Zero(), 1.0f, 1.0f), OpenAlAudio::kNoVoice);
    // A buffer without samples can be loaded, but playing it gives no voice, just like an unknown
    // id.
    _audio->Load("Empty", SoundBuffer{});
    EXPECT_EQ(_audio->Play("Empty", false, Vec3::Zero(), 1.0f, 1.0f), OpenAlAudio::kNoVoice);

    // The NaN position and pitch don't stop the sound: the voice exists and its pitch falls back
    // to 1.
    const VoiceId voice = _audio->Play("Tone", true, Vec3(NAN, 0.0f, 0.0f), NAN, 1.0f);
    EXPECT_FLOAT_EQ(_audio->Pitch(voice), 1.0f);
    _audio->SetPitch(voice, 100.0f);
    EXPECT_FLOAT_EQ(_audio->Pitch(voice), OpenAlAudio::kMaxPitch);
    _audio->SetPitch(voice, -1.0f);
    EXPECT_FLOAT_EQ(_audio->Pitch(voice), OpenAlAudio::kMinPitch);
    // Neither a pitch for no voice nor an infinite listener position may leave an OpenAL error
    // behind.
    _audio->SetPitch(OpenAlAudio::kNoVoice, 2.0f);
    _audio->SetListener(Vec3(INFINITY, 0.0f, 0.0f), Vec3::Forward(), Vec3::Up());
    EXPECT_EQ(_audio->LastError(), "");
}

// Starts eight more sounds than the pool has sources. The first eight voices must then be silent
// and the rest playing, which shows that the oldest is taken first.
TEST_F(OpenAlAudioTest, FullPoolStealsTheOldestVoices) {
    constexpr int kExtra = 8;
    std::vector<VoiceId> voices;
    for (int i = 0; i < OpenAlAudio::kEffectSourceCount + kExtra; ++i) {
        voices.push_back(_audio->Play("Tone", false, Vec3::Zero(), 1.0f, 1.0f));
    }
    // Ids stay unique even when a source is reused; otherwise an old id would control the newer
    // sound.
    EXPECT_EQ(std::set<VoiceId>(voices.begin(), voices.end()).size(), voices.size());
    for (int i = 0; i < static_cast<int>(voices.size()); ++i) {
        EXPECT_EQ(_audio->IsPlaying(voices[i]), i >= kExtra) << "voice " << i;
    }
    // A stolen voice no longer reaches the source that now plays someone else.
    _audio->SetPitch(voices[0], 2.0f);
    // A voice that has lost its source reads as pitch 0, which is below the pitch of a live voice.
    EXPECT_FLOAT_EQ(_audio->Pitch(voices[0]), 0.0f);
    for (int i = kExtra; i < static_cast<int>(voices.size()); ++i) {
        EXPECT_FLOAT_EQ(_audio->Pitch(voices[i]), 1.0f) << "voice " << i;
    }
    EXPECT_EQ(_audio->LastError(), "");
}

TEST_F(OpenAlAudioTest, LoopsKeepTheirOwnSourcesAndStoppedVoicesAreLetGo) {
    const VoiceId loop = _audio->PlayLoop("Tone", 0.3f);
    // More plays than there are effect sources, so stealing is certain to happen while the loop
    // runs.
    for (int i = 0; i < OpenAlAudio::kEffectSourceCount + 5; ++i)
        _audio->Play("Tone", false, Vec3::Zero(), 1.0f, 1.0f);
    EXPECT_TRUE(_audio->IsPlaying(loop)) << "a burst of sounds never takes the music's source";
    EXPECT_FLOAT_EQ(_audio->Gain(loop), 0.3f);
    _audio->SetGain(loop, 2.0f);
    // The requested gain of 2 is clamped to 1.
    EXPECT_FLOAT_EQ(_audio->Gain(loop), 1.0f);

    _audio->Stop(loop);
    EXPECT_FALSE(_audio->IsPlaying(loop));
    _audio->SetGain(loop, 1.0f);  // a stopped voice is out of reach
    EXPECT_FLOAT_EQ(_audio->Gain(loop), 0.0f);
    const VoiceId next = _audio->PlayLoop("Tone", 1.0f);
    EXPECT_TRUE(_audio->IsPlaying(next)) << "the stopped loop's source is taken first";
    _audio->SetMasterGain(0.5f);
    EXPECT_EQ(_audio->PlayLoop("Missing", 1.0f), OpenAlAudio::kNoVoice);
    EXPECT_EQ(_audio->LastError(), "");
}

TEST_F(OpenAlAudioTest, LoadingAnIdAgainReplacesItsSound) {
    const VoiceId old = _audio->Play("Tone", false, Vec3::Zero(), 1.0f, 1.0f);
    _audio->Load("Tone", LongTone());
    // Replacing the sound stops the voices that were playing the old one; the id can be played
    // again at once.
    EXPECT_FALSE(_audio->IsPlaying(old));
    EXPECT_TRUE(_audio->IsPlaying(_audio->Play("Tone", false, Vec3::Zero(), 1.0f, 1.0f)));
    EXPECT_EQ(_audio->LastError(), "");
}

TEST(OpenAlOpenTest, WithoutADeviceNeitherOpenAlNorAlsaWritesToStandardError) {
    // OpenAL Soft reads its settings once per process, when it is first called (ctest runs each test in
    // a process of its own).
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    // This variable would make OpenAL Soft log to standard error by itself and spoil the capture.
    unsetenv("ALSOFT_LOGLEVEL");
    // Flushes what was buffered earlier, so that it goes to the real stream and not into the
    // capture.
    std::fflush(stderr);
    // Redirects the file descriptor rather than the C++ stream, because the libraries write to it
    // directly. The duplicate is kept to restore the stream afterwards.
    const int saved = dup(STDERR_FILENO);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    dup2(fileno(captured), STDERR_FILENO);
    std::string error;
    const std::unique_ptr<OpenAlAudio> audio = OpenAlAudio::Open(&error);
    std::fflush(stderr);
    // Restored before the checks below, so that their own messages are not captured.
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text(4096, '\0');
    std::rewind(captured);
    // At most 4096 bytes are read; the string is then cut to the count actually read, so silence
    // gives an empty string.
    text.resize(std::fread(text.data(), 1, text.size(), captured));
    std::fclose(captured);
    if (audio) GTEST_SKIP() << "a sound device is there: " << audio->DeviceName();
    EXPECT_EQ(text, "") << "the game says it in one line of its own";
    EXPECT_NE(error.find("no audio device"), std::string::npos) << error;
}

/// Loopback: render what the listener hears and measure it.
class OpenAlLoopbackTest : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;
    // A quarter of a second, 11025 frames, for each full render.
    static constexpr int kFrames = kRate / 4;

    void SetUp() override {
        std::string error;
        _audio = OpenAlAudio::OpenLoopback(kRate, &error);
        if (_audio == nullptr) GTEST_SKIP() << error;
        _tone.sampleRate = kRate;
        _tone.samples.resize(kRate);
        for (size_t i = 0; i < _tone.samples.size(); ++i) {
            // A 1 kHz sine lasting one second, at about a quarter of full scale.
            _tone.samples[i] = static_cast<int16_t>(8000.0 * std::sin(6.283185307 * 1000.0 * i / kRate));
        }
        _audio->Load("Tone", _tone);
        // Two interleaved samples per frame: left at even indices, right at odd ones.
        _mix.resize(2 * kFrames);
    }

    // Renders the next quarter second over the old mix and returns each side's energy as a sum of
    // squares, not a level in decibels.
    void RenderChannels(double& left, double& right) {
        _audio->RenderStereo(_mix.data(), kFrames);
        left = right = 0.0;
        for (int i = 0; i < kFrames; ++i) {
            left += static_cast<double>(_mix[2 * i]) * _mix[2 * i];
            right += static_cast<double>(_mix[2 * i + 1]) * _mix[2 * i + 1];
        }
    }

    // Counts sign changes in the left channel of the last render. A sine crosses zero twice per
    // cycle, so the count is 2 * frequency * duration.
    int LeftZeroCrossings() const {
        int crossings = 0;
        for (int i = 1; i < kFrames; ++i) crossings += (_mix[2 * i - 2] < 0) != (_mix[2 * i] < 0);
        return crossings;
    }

    std::unique_ptr<OpenAlAudio> _audio;
    SoundBuffer _tone;
    std::vector<int16_t> _mix;
};

TEST_F(OpenAlLoopbackTest, PlacedSoundsAreHeardOnTheSideTheyAreOn) {
    struct Case {
        Vec3 listenerForward;
        Vec3 source;
        bool rightLouder;
    };
    // The game's right is +x when looking along +z, and -x when looking along -z.
    for (const Case c : {Case{Vec3::Forward(), Vec3(6.0f, 0.0f, 0.0f), true},
                         Case{Vec3::Forward(), Vec3(-6.0f, 0.0f, 0.0f), false},
                         Case{-Vec3::Forward(), Vec3(6.0f, 0.0f, 0.0f), false},
                         Case{Vec3::Right(), Vec3(0.0f, 0.0f, -6.0f), true}}) {
        _audio->SetListener(Vec3::Zero(), c.listenerForward, Vec3::Up());
        _audio->Play("Tone", true, c.source, 1.0f, 1.0f);
        double left = 0.0;
        double right = 0.0;
        RenderChannels(left, right);
        EXPECT_GT(left + right, 0.0);
        // One side needs more than twice the energy of the other. The two checks together reject a
        // centred sound in either case.
        EXPECT_EQ(right > 2.0 * left, c.rightLouder) << "left " << left << " right " << right;
        EXPECT_EQ(left > 2.0 * right, !c.rightLouder) << "left " << left << " right " << right;
        _audio->Load("Tone", _tone);  // stops this case's voice before the next
    }
    EXPECT_EQ(_audio->LastError(), "");
}

TEST_F(OpenAlLoopbackTest, AStoppedVoiceFadesOutInsteadOfBeingCut) {
    const VoiceId voice = _audio->Play("Tone", false, Vec3::Zero(), 1.0f, 1.0f);
    // Lets the tone sound for 1000 frames first; the render after the stop overwrites them, so
    // index 0 is the first sample of the fade.
    _audio->RenderStereo(_mix.data(), 1000);
    _audio->Stop(voice);
    _audio->RenderStereo(_mix.data(), kFrames);
    // Loudest left sample in a range of frames.
    auto peak = [this](int first, int last) {
        int p = 0;
        for (int i = first; i < last; ++i) p = std::max(p, std::abs(static_cast<int>(_mix[2 * i])));
        return p;
    };
    const int before = peak(0, 100);
    EXPECT_GT(before, 2000) << "still sounding just after the stop";
    EXPECT_LT(peak(kFrames / 2, kFrames), before / 10) << "and silent once the fade is over";
    // No step down: from one cycle (44 samples) to the next the level falls by a small part only.
    for (int i = 0; i + 88 < 1500; i += 44)
        EXPECT_GT(peak(i + 44, i + 88), peak(i, i + 44) * 0.8 - 200) << "sample " << i;
}

TEST_F(OpenAlLoopbackTest, FlatSoundsAreCentredAndPitchScalesTheFrequency) {
    // The position far to the right must be ignored, because the sound isn't positional.
    const VoiceId voice = _audio->Play("Tone", false, Vec3(50.0f, 0.0f, 0.0f), 2.0f, 1.0f);
    double left = 0.0;
    double right = 0.0;
    RenderChannels(left, right);
    EXPECT_NEAR(left / right, 1.0, 0.01);
    // Pitch 2 turns 1 kHz into 2 kHz: 2 * 2000 * 11025 / 44100 = 1000 crossings, give or take 10.
    EXPECT_NEAR(LeftZeroCrossings(), 2 * 2000 * kFrames / kRate, 10);

    // The first render used half of the one-second tone. At half pitch the rest lasts a full
    // second, so the next render isn't cut short; 250 crossings are expected.
    _audio->SetPitch(voice, 0.5f);
    RenderChannels(left, right);
    EXPECT_NEAR(LeftZeroCrossings(), 2 * 500 * kFrames / kRate, 10);
}

}  // namespace
}  // namespace sleigh

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "backends/openal/OpenAlAudio.h"
#include "platform/audio/AudioService.h"

namespace sleigh {
namespace {

constexpr int kRate = 44100;
constexpr int kFps = 60;
constexpr int kFrameSamples = kRate / kFps;

double Decibels(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

/// The game's real sounds through the audio front into an OpenAL loopback device, frame by frame, with
/// the busiest moments of a level on a timeline: what the listener hears is measured, not guessed.
class OpenAlMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        _audio = OpenAlAudio::OpenLoopback(kRate, &error);
        if (_audio == nullptr) GTEST_SKIP() << error;
        _service.LoadItems(SLEIGH_CONTENT_DIR);
        _service.SetBackend(_audio.get());
    }
    void TearDown() override { _service.SetBackend(nullptr); }

    /// Runs `seconds` of frames; `at(frame)` plays what falls due in that frame.
    void Run(double seconds, const std::function<void(int)>& at) {
        const int frames = static_cast<int>(seconds * kFps);
        for (int frame = 0; frame < frames; ++frame) {
            _service.EndFrame(static_cast<double>(_mixFrames) / kRate);
            at(frame);
            const size_t start = _mix.size();
            _mix.resize(start + 2 * kFrameSamples);
            _audio->RenderStereo(_mix.data() + start, kFrameSamples);
            _mixFrames += kFrameSamples;
        }
    }
    void PlayAt(const char* audioId, float pitch) { _service.Play(audioId).SetPitch(pitch); }

    double Peak() const {
        int peak = 0;
        for (const int16_t s : _mix) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak / 32768.0;
    }
    double Rms(double from, double to) const {
        const auto first = static_cast<size_t>(from * kRate) * 2;
        const auto last = std::min(static_cast<size_t>(to * kRate) * 2, _mix.size());
        double energy = 0.0;
        for (size_t i = first; i < last; ++i) energy += static_cast<double>(_mix[i]) * _mix[i];
        return std::sqrt(energy / static_cast<double>(std::max<size_t>(last - first, 1))) / 32768.0;
    }

    AudioService _service;
    std::unique_ptr<OpenAlAudio> _audio;
    std::vector<int16_t> _mix;
    long _mixFrames = 0;
};

TEST_F(OpenAlMixTest, BurstsOfCoinsAndDeerStayBelowFullScaleAndAboveTheMusic) {
    constexpr int kMusicAlone = 2 * kFps;   // 1 s of fade-in, then the music alone
    constexpr int kGrowingGate = 3 * kFps;  // a gate that doubles a herd of 20
    constexpr int kVictory = 5 * kFps;      // the victory jingle, then 20 coins landing
    constexpr int kCoinsFrom = kVictory + 30;
    const double coinsStart = static_cast<double>(kCoinsFrom) / kFps;
    int coin = 0;
    Run(8.0, [&](int frame) {
        if (frame == 0) _service.PlayMusic("MusicPlay");
        if (frame == kMusicAlone) PlayAt("Jump", 1.25f);
        if (frame == kMusicAlone + 40) PlayAt("Land", 1.4f);
        if (frame == kGrowingGate) PlayAt("Gate", 1.0f);
        const int deer = frame - kGrowingGate;
        if (deer >= 0 && deer < 20) PlayAt("Deer", 1.0f + 0.05f * static_cast<float>(deer));
        if (frame == kGrowingGate + 60) PlayAt("Bad", 1.0f);
        if (frame == kVictory) PlayAt("Win", 1.0f);
        if (frame == kVictory + 20) PlayAt("Click", 1.0f);
        // One coin every 50 ms, three frames apart at 60 frames a second, while the page is left: a click,
        // the menu's music, a new herd's two deer and a last landing of the ball come in the middle.
        if (frame >= kCoinsFrom && (frame - kCoinsFrom) % 3 == 0 && coin < 20)
            PlayAt("Coin", 1.0f + 0.05f * static_cast<float>(coin++));
        if (frame == kCoinsFrom + 25) PlayAt("Click", 1.0f);
        if (frame == kCoinsFrom + 26) _service.PlayMusic("MusicMenu");
        if (frame == kCoinsFrom + 27) PlayAt("Land", 1.0f);
        if (frame == kCoinsFrom + 28 || frame == kCoinsFrom + 29) PlayAt("Deer", 1.0f);
    });
    const double musicAlone = Rms(1.2, 1.9);
    const double coins = Rms(coinsStart, coinsStart + 1.0);
    const double deer = Rms(3.0, 3.4);
    RecordProperty("peak_dBFS", std::to_string(Decibels(Peak())));
    std::printf("peak %.1f dBFS, music alone %.1f dB, coins %.1f dB, deer %.1f dB (RMS)\n", Decibels(Peak()),
                Decibels(musicAlone), Decibels(coins), Decibels(deer));
    EXPECT_LE(Decibels(Peak()), -1.0);
    EXPECT_GT(Decibels(musicAlone), -40.0) << "the music is heard";
    EXPECT_GT(Decibels(coins), Decibels(musicAlone) + 10.0) << "the coins stand out over the music";
    EXPECT_GT(Decibels(deer), Decibels(musicAlone) + 10.0) << "the deer stand out over the music";
    EXPECT_EQ(_service.StartedCount("Coin"), 20);
    EXPECT_EQ(_service.StartedCount("Deer"), 22);
    EXPECT_EQ(_audio->LastError(), "");
}

TEST_F(OpenAlMixTest, AHitchThatStartsManySoundsInOneFrameStillStaysBelowFullScale) {
    constexpr int kHitch = 90;
    Run(2.5, [&](int frame) {
        if (frame == 0) _service.PlayMusic("MusicPlay");
        if (frame != kHitch) return;
        for (const char* audioId : {"Land", "Win", "Click", "Deer", "Deer", "Gate"}) PlayAt(audioId, 1.0f);
        for (int coin = 0; coin < 4; ++coin) PlayAt("Coin", 1.0f + 0.05f * static_cast<float>(coin));
    });
    const double hitch = static_cast<double>(kHitch) / kFps;
    std::printf("peak %.1f dBFS, after the hitch %.1f dB (RMS)\n", Decibels(Peak()),
                Decibels(Rms(hitch, hitch + 0.3)));
    EXPECT_LE(Decibels(Peak()), -1.0);
    EXPECT_GT(Decibels(Rms(hitch, hitch + 0.3)), -22.0) << "the sounds are turned down, not lost";
}

}  // namespace
}  // namespace sleigh

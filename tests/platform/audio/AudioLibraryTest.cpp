/*
 * Checks the library of rendered sounds in two ways. The fixture tests load the game's own sound
 * file once and judge its buffers by length, loudness and clean ends, then hand them to a
 * recording backend. The plain tests use small JSON texts, inline or in a temporary file, to pin
 * down the wording of errors for unknown ids and bad files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "backends/headless/RecordingAudio.h"
#include "platform/audio/AudioLibrary.h"

namespace sleigh {
namespace {

const char* const kGameSounds[] = {"Lose", "Win", "Coin", "Gate",  "GateBad",
                                   "Land", "Bad", "Jump", "Click", "Deer"};

// The result is in sample units, so callers compare it with fractions of 32767. Dividing by at
// least 1 makes an empty buffer count as silence instead of giving 0 / 0.
double Rms(const SoundBuffer& buffer) {
    double energy = 0.0;
    for (const int16_t s : buffer.samples) energy += static_cast<double>(s) * s;
    return std::sqrt(energy / static_cast<double>(std::max<size_t>(buffer.samples.size(), 1)));
}

// Returns the message of a failed load. Exceptions not derived from std::runtime_error pass
// through and fail the test that called it.
std::string LoadError(const std::string& path) {
    try {
        AudioLibrary::LoadFile(path);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

class AudioLibraryContentTest : public ::testing::Test {
protected:
    // Loading once per suite spares each test the work, but the tests share one instance and must
    // leave it unchanged.
    static void SetUpTestSuite() {
        _library = new AudioLibrary(AudioLibrary::LoadFile(AudioLibrary::DefaultPath()));
    }
    static void TearDownTestSuite() {
        delete _library;
        _library = nullptr;
    }
    static AudioLibrary* _library;
};

AudioLibrary* AudioLibraryContentTest::_library = nullptr;

TEST_F(AudioLibraryContentTest, HoldsEveryGameSoundShortAndAudible) {
    for (const char* audioId : kGameSounds) {
        ASSERT_TRUE(_library->Has(audioId)) << audioId;
        const SoundBuffer& buffer = _library->Buffer(audioId);
        const double seconds = static_cast<double>(buffer.samples.size()) / buffer.sampleRate;
        EXPECT_GE(seconds, 0.1) << audioId;
        EXPECT_LE(seconds, 1.5) << audioId;
        // The threshold is 2 percent of full scale, an RMS of about 655.
        EXPECT_GT(Rms(buffer), 0.02 * 32767) << audioId << " is too quiet";
    }
}

TEST_F(AudioLibraryContentTest, EveryIdInTheFileRendersNonSilentAudio) {
    for (const std::string& audioId : _library->Ids()) {
        const AudioLibrary::Item& item = *_library->Find(audioId);
        const SoundBuffer& buffer = item.buffer;
        EXPECT_EQ(buffer.sampleRate, SoundSynth::kDefaultSampleRate);
        EXPECT_GT(Rms(buffer), 0.0) << audioId;
        // A loop jumps from its last sample straight to its first, so the two may differ by at
        // most 5 percent of full scale, about 1638. A sound that ends has to reach exactly 0,
        // since silence follows it.
        if (item.loop) {
            EXPECT_LT(std::abs(buffer.samples.back() - buffer.samples.front()), 0.05 * 32767)
                << audioId << " should loop without a click";
        } else {
            EXPECT_EQ(buffer.samples.back(), 0) << audioId << " should fade out without a click";
        }
    }
}

TEST_F(AudioLibraryContentTest, TheMusicLoopsAreLongerThanTheSoundsAndOneVoiceEach) {
    for (const char* audioId : {"MusicMenu", "MusicPlay"}) {
        const AudioLibrary::Item* item = _library->Find(audioId);
        ASSERT_NE(item, nullptr) << audioId;
        EXPECT_TRUE(item->loop) << audioId;
        EXPECT_EQ(item->voices, 1) << audioId;
        EXPECT_GE(item->Seconds(), 8.0) << audioId << " is long enough not to tire";
    }
    for (const char* audioId : kGameSounds) EXPECT_FALSE(_library->Find(audioId)->loop) << audioId;
}

TEST_F(AudioLibraryContentTest, LoadsEverySoundIntoTheBackend) {
    RecordingAudio audio;
    _library->LoadInto(audio);
    ASSERT_EQ(audio.Loads().size(), _library->Size());
    for (const RecordingAudio::LoadRecord& load : audio.Loads()) {
        EXPECT_EQ(load.sampleCount, _library->Buffer(load.audioId).samples.size()) << load.audioId;
    }
}

TEST(AudioLibraryTest, UnknownIdIsAClearError) {
    const AudioLibrary library = AudioLibrary::FromJson(
        nlohmann::json::parse(
            R"({"Click": {"layers": [{"waveform": "sine", "startHz": 900, "duration": 0.1}]}})"),
        "inline.json");
    EXPECT_TRUE(library.Has("Click"));
    EXPECT_FALSE(library.Has("Clack"));
    EXPECT_EQ(library.Ids(), std::vector<std::string>{"Click"});
    try {
        library.Buffer("Clack");
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("\"Clack\""), std::string::npos);
    }
}

TEST(AudioLibraryTest, BadFilesNameTheFileAndTheProblem) {
    const std::string path = ::testing::TempDir() + "audio_library_bad.json";
    struct Case {
        const char* text;
        const char* expected;
    };
    // The number 1e999 is valid JSON syntax but too large for a double, so it gets a different
    // message from the text that is cut short. The deeply nested waveform shows that a quoted
    // value is abbreviated in the message.
    for (const Case c :
         {Case{"{\"Coin\": ", "malformed JSON"}, Case{"[]", "is not an object of audio id"},
          Case{R"({"Coin": {"layers": [{"waveform": "sine", "startHz": 1e999, "duration": 0.1}]}})",
               "unreadable JSON"},
          Case{R"({"Coin": {"layers": [{"waveform": [[[[[["sine"]]]]]], "startHz": 9, "duration": 0.1}]}})",
               "Coin: layers[0].waveform: [[[[...]]]] is not one of"},
          Case{R"({"Coin": {"layers": [{"waveform": "sine", "startHz": 0, "duration": 0.1}]}})",
               "Coin: layers[0].startHz: 0 is outside 1..20000"}}) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before LoadError opens the file. Opening it also discards the text of the previous case.
        std::ofstream(path) << c.text;
        const std::string message = LoadError(path);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // Removing the file lets the same path serve as the missing file below.
    std::remove(path.c_str());
    EXPECT_NE(LoadError(path).find("cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace sleigh

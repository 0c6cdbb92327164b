/*
 * Checks how a JSON recipe becomes a list of sound layers and how a bad recipe is reported. Each
 * bad case goes through ParseError, and its message must begin with the file and the sound's id
 * and then name the field at fault. The remaining tests read valid recipes, one with plain layers
 * and one whose notes are expanded into a layer each, and compare the resulting times and
 * frequencies.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/audio/SoundRecipe.h"

namespace sleigh {
namespace {

using Json = nlohmann::json;

// The path serves only as a name in the message, since the recipe is passed in as parsed JSON.
// Only std::runtime_error and types derived from it are caught.
std::string ParseError(const Json& json) {
    try {
        SoundRecipe::FromJson(json, "content/audio/test.json", "Coin");
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

// The expected text is a fragment to be found in the message, without the file and id that the
// test checks separately.
struct BadRecipe {
    const char* json;
    const char* expected;
};

// GoogleTest finds this function by the argument's type and uses it to describe a case. Without it
// the struct would be printed as raw bytes.
void PrintTo(const BadRecipe& c, std::ostream* out) { *out << c.expected; }

class SoundRecipeErrorTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(SoundRecipeErrorTest, NamesFileIdAndField) {
    const std::string message = ParseError(Json::parse(GetParam().json));
    EXPECT_EQ(message.rfind("content/audio/test.json: Coin: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
}

// Some cases are wrong only in combination. A delay of 9.5 and a duration of 1 are each in range,
// but the layer would end at 10.5, beyond 10 s. With a step of 0.5 the third note starts at 2 *
// 0.5 = 1, which is already too late for a loop of 1 s. Layers are counted from 0 in the messages
// but note tokens from 1, so the bad second note is token 2. Unknown fields are rejected rather
// than ignored, which catches a misspelt "volum".
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundRecipeErrorTest,
    ::testing::Values(
        BadRecipe{R"([1, 2])", "recipe: is not an object"}, BadRecipe{R"({})", "layers: missing"},
        BadRecipe{R"({"layers": []})", "layers: is not a non-empty list"},
        BadRecipe{R"({"layers": [3]})", "layers[0]: is not an object"},
        BadRecipe{R"({"layers": [{"startHz": 440, "duration": 0.1}]})", "layers[0].waveform: missing"},
        BadRecipe{R"({"layers": [{"waveform": "sin", "startHz": 440, "duration": 0.1}]})",
                  "layers[0].waveform: \"sin\" is not one of sine, square, triangle, saw, noise"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "startHz": "high", "duration": 0.1}]})",
                  "layers[0].startHz: \"high\" is not a number"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "startHz": 440}]})", "layers[0].duration: missing"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "startHz": 440, "duration": -1}]})",
                  "layers[0].duration: -1 is outside 0.001..10"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "startHz": 440, "duration": 0.1},
                                 {"waveform": "saw", "startHz": 440, "duration": 0.1, "volume": 2}]})",
                  "layers[1].volume: 2 is outside 0..1"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "startHz": 440, "duration": 0.1, "volum": 0.5}]})",
                  "layers[0].volum: unknown field"},
        BadRecipe{
            R"({"layers": [{"waveform": "sine", "startHz": 440, "duration": 0.1, "arpeggio": [0, "x"]}]})",
            "layers[0].arpeggio[1]: \"x\" is not a number"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "startHz": 440, "duration": 1, "delay": 9.5}]})",
                  "layers[0].duration: the layer ends after 10 s"},
        BadRecipe{R"({"seed": -1, "layers": [{"waveform": "sine", "startHz": 440, "duration": 0.1}]})",
                  "seed: -1 is not a whole number"},
        BadRecipe{R"({"pitch": 2, "layers": [{"waveform": "sine", "startHz": 440, "duration": 0.1}]})",
                  "pitch: unknown field"},
        BadRecipe{R"({"voices": 0, "layers": [{"waveform": "sine", "startHz": 440, "duration": 0.1}]})",
                  "voices: 0 is not a whole number 1..16"},
        BadRecipe{R"({"loopSeconds": 2, "layers": [{"waveform": "sine", "notes": "C4 H4", "step": 0.5}]})",
                  "layers[0].notes: \"H4\" (token 2) is not a note"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "notes": "C4", "step": 0.5, "startHz": 440}]})",
                  "layers[0].startHz: is set by the notes"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "notes": "C4"}]})", "layers[0].step: missing"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "notes": ["C4", 3], "step": 0.5}]})",
                  "layers[0].notes: 3 is not a text of notes"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "startHz": 440, "duration": 0.1, "step": 0.5}]})",
                  "layers[0].step: belongs to a layer of notes"},
        BadRecipe{R"({"layers": [{"waveform": "sine", "notes": ". . -", "step": 0.5}]})",
                  "layers: hold no note"},
        BadRecipe{R"({"loopSeconds": 1, "layers": [{"waveform": "sine", "notes": "C4 D4 E4", "step": 0.5}]})",
                  "layers[0].notes: a layer starts after the loop's end"},
        BadRecipe{R"({"loopSeconds": 1, "layers": [{"waveform": "sine", "startHz": 440, "duration": 1.5}]})",
                  "layers[0].duration: a layer lasts longer than the loop"}));

TEST(SoundRecipeTest, ReadsEveryFieldAndDefaultsTheRest) {
    const Json json = Json::parse(R"({"seed": 9, "layers": [
        {"waveform": "square", "startHz": 500, "endHz": 250, "delay": 0.1, "duration": 0.3, "attack": 0.01,
         "decay": 0.02, "sustain": 0.4, "release": 0.03, "volume": 0.6, "duty": 0.25, "vibratoHz": 5,
         "vibratoSemitones": 0.5, "arpeggio": [0, 7], "arpeggioStep": 0.04, "lowpassHz": 3000},
        {"waveform": "noise", "startHz": 8000, "duration": 0.2}]})");
    const SoundRecipe recipe = SoundRecipe::FromJson(json, "test.json", "Win");

    EXPECT_EQ(recipe.id, "Win");
    EXPECT_EQ(recipe.seed, 9u);
    // The test stops here on a wrong count, because the references below index both layers.
    ASSERT_EQ(recipe.layers.size(), 2u);
    const SoundRecipe::Layer& square = recipe.layers[0];
    EXPECT_EQ(square.waveform, SoundRecipe::Waveform::Square);
    EXPECT_FLOAT_EQ(square.endHz, 250.0f);
    EXPECT_FLOAT_EQ(square.duty, 0.25f);
    EXPECT_FLOAT_EQ(square.lowpassHz, 3000.0f);
    EXPECT_EQ(square.arpeggio, (std::vector<float>{0.0f, 7.0f}));
    const SoundRecipe::Layer& noise = recipe.layers[1];
    EXPECT_EQ(noise.waveform, SoundRecipe::Waveform::Noise);
    EXPECT_FLOAT_EQ(noise.endHz, 8000.0f) << "a layer without endHz holds its start frequency";
    EXPECT_FLOAT_EQ(noise.delay, 0.0f);
    EXPECT_TRUE(noise.arpeggio.empty());
    // The recipe lasts until its latest layer ends: the square wave at 0.1 + 0.3 = 0.4, the noise
    // already at 0.2.
    EXPECT_FLOAT_EQ(recipe.Duration(), 0.4f);
    EXPECT_EQ(recipe.voices, SoundRecipe::kDefaultVoices);
    EXPECT_FALSE(recipe.IsLoop());
}

TEST(SoundRecipeTest, NotesBecomeOneLayerEachWithTiesAndRests) {
    // The two texts are read as one run of six steps. A dash prolongs the note before it by a
    // step, and a dot is a step of silence. Both sharps and flats are accepted, and so is a
    // lower-case note name.
    const Json json = Json::parse(R"({"voices": 1, "loopSeconds": 3.0, "layers": [
        {"waveform": "triangle", "step": 0.5, "delay": 0.25, "volume": 0.3, "release": 0.1,
         "notes": ["A4 - . C#5", "Bb2 c4"]}]})");
    const SoundRecipe recipe = SoundRecipe::FromJson(json, "test.json", "Tune");

    EXPECT_EQ(recipe.voices, 1);
    EXPECT_TRUE(recipe.IsLoop());
    // The last note starts at 2.75 and lasts 0.5, so it runs to 3.25. It is accepted because it
    // starts before the loop's end, and the duration stays at the declared 3.
    EXPECT_FLOAT_EQ(recipe.Duration(), 3.0f) << "a loop lasts its own length";
    // A note starts at the layer's delay plus its position times the step. A4 starts at 0.25 and
    // lasts two steps because of the dash. C#5 is at position 3, after the dash and the dot, so it
    // starts at 0.25 + 3 * 0.5 = 1.75. Its frequency is four semitones above 440, which is 440 *
    // 2^(4/12), about 554.37.
    const struct {
        float hz;
        float delay;
        float duration;
    } expected[] = {
        {440.0f, 0.25f, 1.0f}, {554.37f, 1.75f, 0.5f}, {116.54f, 2.25f, 0.5f}, {261.63f, 2.75f, 0.5f}};
    // The sizes must match before the loop, which uses the index of a layer on the table as well.
    ASSERT_EQ(recipe.layers.size(), std::size(expected));
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const SoundRecipe::Layer& note = recipe.layers[i];
        EXPECT_NEAR(note.startHz, expected[i].hz, 0.01f) << "note " << i;
        EXPECT_FLOAT_EQ(note.endHz, note.startHz) << "note " << i;
        EXPECT_FLOAT_EQ(note.delay, expected[i].delay) << "note " << i;
        EXPECT_FLOAT_EQ(note.duration, expected[i].duration) << "note " << i;
        // Waveform, volume and release are written once for the whole layer of notes, and each
        // note's own layer has to carry them.
        EXPECT_EQ(note.waveform, SoundRecipe::Waveform::Triangle);
        EXPECT_FLOAT_EQ(note.volume, 0.3f);
        EXPECT_FLOAT_EQ(note.release, 0.1f);
    }
}

}  // namespace
}  // namespace sleigh

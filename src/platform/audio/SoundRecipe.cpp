/*
 * Turns the JSON of one sound into a checked SoundRecipe, or throws at the first problem with the
 * file, id and field in the message. FromJson drives a RecipeReader: unknown fields are refused
 * first, then seed, voices and loop length are read, and the layers last because their timing is
 * checked against the loop length. A layer with notes is unrolled into one plain layer per note,
 * so a finished recipe holds only layers with a pitch, a delay and a duration.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/content/JsonText.h"

namespace sleigh {
namespace {

using Json = nlohmann::json;

// Upper limit shared by the layer pitches, the note pitches and the low-pass cut-off.
constexpr float kMaxHz = 20000.0f;
constexpr float kMaxSemitones = 48.0f;

// The order must match SoundRecipe::Waveform, because ReadWaveform casts the index found here to
// the enum.
constexpr std::array<std::string_view, 5> kWaveformNames = {"sine", "square", "triangle", "saw", "noise"};
constexpr std::array<std::string_view, 4> kRecipeFields = {"seed", "layers", "voices", "loopSeconds"};
// A new layer field has to be added here as well as where it is read, or RejectUnknownFields
// refuses it.
constexpr std::array<std::string_view, 18> kLayerFields = {
    "waveform",     "startHz",   "endHz",  "delay", "duration",  "attack",           "decay",
    "sustain",      "release",   "volume", "duty",  "vibratoHz", "vibratoSemitones", "arpeggio",
    "arpeggioStep", "lowpassHz", "notes",  "step"};
/// Fields a layer of notes takes from its notes instead.
constexpr std::array<std::string_view, 3> kSetByNotes = {"startHz", "endHz", "duration"};

/// Semitones above C of the letters A to G.
constexpr std::array<int, 7> kLetterSemitones = {9, 11, 0, 2, 4, 5, 7};

/// Hz of a note name such as "A4", "C#5" or "Bb2"; 0 when the text is not one.
float NoteHz(std::string_view name) {
    // The shortest name is a letter and a digit, the longest has a sharp or flat and a negative
    // octave, as in "C#-1".
    if (name.size() < 2 || name.size() > 4) return 0.0f;
    // Clearing this bit turns a-g into A-G, and no other character lands in that range.
    const char letter = static_cast<char>(name[0] & ~0x20);  // upper case
    if (letter < 'A' || letter > 'G') return 0.0f;
    int semitone = kLetterSemitones[static_cast<size_t>(letter - 'A')];
    size_t at = 1;
    // Only a lower-case b in second place is a flat, so "Bb2" is 11 - 1 = 10 semitones above C,
    // while "b2" is a plain B.
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    const std::string_view octaveText = name.substr(at);
    const bool negative = !octaveText.empty() && octaveText[0] == '-';
    const std::string_view digits = octaveText.substr(negative ? 1 : 0);
    // Exactly one digit must remain, which also refuses "C#" and "C-", where nothing is left after
    // the sign.
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '9') return 0.0f;
    const int octave = (digits[0] - '0') * (negative ? -1 : 1);
    // MIDI numbering puts C4 at 12 * 5 + 0 = 60 and A4 at 69. A flat may cross the octave: "Cb4"
    // becomes 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    // Twelve semitones double the frequency, counted from A4: C4 is 9 below it, so 440 * 2^(-9/12)
    // is about 261.6 Hz.
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

/// The whitespace-separated tokens of a text.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t\n", at);
        if (start == std::string_view::npos) break;
        // The last token may have no whitespace after it; npos is then cut down to the end of the
        // text.
        const size_t end = std::min(text.find_first_of(" \t\n", start), text.size());
        // The tokens are views into the text, so the caller has to keep it alive while using them.
        tokens.push_back(text.substr(start, end - start));
        at = end;
    }
    return tokens;
}

/// Reads fields of one recipe and turns every problem into "file: id: field: problem".
class RecipeReader {
public:
    // Both names are kept as views and must outlive the reader.
    RecipeReader(std::string_view file, std::string_view audioId) : _file(file), _audioId(audioId) {}

    // Being noreturn, it lets callers go on after a failed check without an else, and lets
    // ReadWaveform end without a return.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw std::runtime_error(std::string(_file) + ": " + std::string(_audioId) + ": " + field + ": " +
                                 problem);
    }

    template <size_t N>
    void RejectUnknownFields(const Json& object, const std::array<std::string_view, N>& known,
                             const std::string& path) const {
        // The path is a prefix that already ends in a dot, such as "layers[0].", or is empty for
        // the recipe itself.
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Fail(path + key, "unknown field");
            }
        }
    }

    float Number(const Json& object, const char* key, const std::string& path, float fallback, float min,
                 float max) const {
        const auto it = object.find(key);
        // The fallback skips the range check, so a default may lie outside the range allowed for
        // written values.
        if (it == object.end()) return fallback;
        return CheckedNumber(*it, path + key, min, max);
    }

    float RequiredNumber(const Json& object, const char* key, const std::string& path, float min,
                         float max) const {
        const auto it = object.find(key);
        if (it == object.end()) Fail(path + key, "missing");
        return CheckedNumber(*it, path + key, min, max);
    }

    float CheckedNumber(const Json& value, const std::string& field, float min, float max) const {
        if (!value.is_number()) Fail(field, JsonText::Quote(value) + " is not a number");
        const double number = value.get<double>();
        // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(number >= min && number <= max)) {
            Fail(field, JsonText::Quote(value) + " is outside " + Format(min) + ".." + Format(max));
        }
        return static_cast<float>(number);
    }

    SoundRecipe::Waveform ReadWaveform(const Json& layer, const std::string& path) const {
        const auto it = layer.find("waveform");
        if (it == layer.end()) Fail(path + "waveform", "missing");
        // A value that is not text falls through to the same error as an unknown name.
        if (it->is_string()) {
            const std::string name = it->get<std::string>();
            for (size_t i = 0; i < kWaveformNames.size(); ++i) {
                if (name == kWaveformNames[i]) return static_cast<SoundRecipe::Waveform>(i);
            }
        }
        Fail(path + "waveform", JsonText::Quote(*it) + " is not one of sine, square, triangle, saw, noise");
    }

    std::vector<float> ReadArpeggio(const Json& layer, const std::string& path) const {
        const auto it = layer.find("arpeggio");
        if (it == layer.end()) return {};
        if (!it->is_array())
            Fail(path + "arpeggio", JsonText::Quote(*it) + " is not a list of semitone offsets");
        std::vector<float> notes;
        notes.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            // The index goes into the field name, so an error points at the one bad entry, such as
            // "layers[0].arpeggio[2]".
            const std::string field = path + "arpeggio[" + std::to_string(i) + "]";
            notes.push_back(CheckedNumber((*it)[i], field, -kMaxSemitones, kMaxSemitones));
        }
        return notes;
    }

    /// Everything of a layer but its pitch and length.
    SoundRecipe::Layer ReadShape(const Json& json, const std::string& path) const {
        // The defaults live in SoundRecipe::Layer alone: each read below passes the member's own
        // initial value as the fallback.
        SoundRecipe::Layer layer;
        layer.waveform = ReadWaveform(json, path);
        // The delay may go up to the longest loop here; CheckTiming then applies the tighter limit
        // for sounds played once.
        layer.delay = Number(json, "delay", path, layer.delay, 0.0f, SoundRecipe::kMaxLoopSeconds);
        layer.attack = Number(json, "attack", path, layer.attack, 0.0f, SoundRecipe::kMaxSeconds);
        layer.decay = Number(json, "decay", path, layer.decay, 0.0f, SoundRecipe::kMaxSeconds);
        layer.sustain = Number(json, "sustain", path, layer.sustain, 0.0f, 1.0f);
        layer.release = Number(json, "release", path, layer.release, 0.0f, SoundRecipe::kMaxSeconds);
        layer.volume = Number(json, "volume", path, layer.volume, 0.0f, 1.0f);
        layer.duty = Number(json, "duty", path, layer.duty, 0.05f, 0.95f);
        layer.vibratoHz = Number(json, "vibratoHz", path, layer.vibratoHz, 0.0f, 100.0f);
        layer.vibratoSemitones =
            Number(json, "vibratoSemitones", path, layer.vibratoSemitones, 0.0f, kMaxSemitones);
        layer.arpeggio = ReadArpeggio(json, path);
        layer.arpeggioStep = Number(json, "arpeggioStep", path, layer.arpeggioStep, 0.001f, 10.0f);
        layer.lowpassHz = Number(json, "lowpassHz", path, layer.lowpassHz, 0.0f, kMaxHz);
        return layer;
    }

    /// One layer, or one per note of a layer of notes, appended to `out`.
    void ReadLayer(const Json& json, const std::string& path, float loopSeconds,
                   std::vector<SoundRecipe::Layer>& out) const {
        // Cuts the trailing dot off the path, so the message names "layers[2]" and not
        // "layers[2].".
        if (!json.is_object()) Fail(path.substr(0, path.size() - 1), "is not an object");
        RejectUnknownFields(json, kLayerFields, path);
        if (json.contains("notes")) {
            ReadNotes(json, path, loopSeconds, out);
            return;
        }
        // Without notes a step would have no effect, so it is refused rather than ignored.
        if (json.contains("step")) Fail(path + "step", "belongs to a layer of notes");
        SoundRecipe::Layer layer = ReadShape(json, path);
        layer.startHz = RequiredNumber(json, "startHz", path, 1.0f, kMaxHz);
        // A missing endHz takes this layer's startHz, not the 440 of the struct, so the pitch
        // stays level instead of sweeping.
        layer.endHz = Number(json, "endHz", path, layer.startHz, 1.0f, kMaxHz);
        layer.duration = RequiredNumber(json, "duration", path, 0.001f, SoundRecipe::kMaxSeconds);
        CheckTiming(layer, path + "duration", loopSeconds);
        out.push_back(std::move(layer));
    }

    void ReadNotes(const Json& json, const std::string& path, float loopSeconds,
                   std::vector<SoundRecipe::Layer>& out) const {
        for (const std::string_view field : kSetByNotes)
            if (json.contains(field)) Fail(path + std::string(field), "is set by the notes");
        const std::string text = ReadNoteText(json["notes"], path + "notes");
        const float step = RequiredNumber(json, "step", path, 0.01f, SoundRecipe::kMaxSeconds);
        // Read once and copied for each note, so all notes of the layer share waveform, envelope
        // and filter.
        const SoundRecipe::Layer shape = ReadShape(json, path);
        const std::vector<std::string_view> tokens = Tokens(text);
        for (size_t i = 0; i < tokens.size(); ++i) {
            // A hold was already counted by the note before it, and one after a rest or at the
            // very start is silence. Skipped tokens still take up a step, because the delay below
            // comes from the index.
            if (tokens[i] == "-" || tokens[i] == ".") continue;
            const float hz = NoteHz(tokens[i]);
            // Catches the 0 that NoteHz gives for bad text, and also real names that are too low:
            // "C-9" is about 0.03 Hz.
            if (!(hz >= 1.0f && hz <= kMaxHz)) {
                Fail(path + "notes", "\"" + std::string(tokens[i]) + "\" (token " + std::to_string(i + 1) +
                                         ") is not a note, \"-\" or \".\"");
            }
            size_t held = 1;
            while (i + held < tokens.size() && tokens[i + held] == "-") ++held;
            SoundRecipe::Layer note = shape;
            note.startHz = note.endHz = hz;
            // "C4 - E4 . G4" with a step of 0.25 gives C4 at 0 for 0.5 s, E4 at 0.5 and G4 at 1.0
            // for 0.25 s each. Multiplying by the index, rather than adding steps up, keeps
            // rounding errors from growing along the tune.
            note.delay = shape.delay + step * static_cast<float>(i);
            note.duration = step * static_cast<float>(held);
            CheckTiming(note, path + "notes", loopSeconds);
            out.push_back(std::move(note));
        }
    }

    /// A text of notes, or a list of them (a bar each) read one after the other.
    std::string ReadNoteText(const Json& notes, const std::string& field) const {
        if (notes.is_string()) return notes.get<std::string>();
        if (!notes.is_array()) Fail(field, notes.dump() + " is not a text of notes or a list of them");
        std::string text;
        for (const Json& bar : notes) {
            if (!bar.is_string()) Fail(field, bar.dump() + " is not a text of notes");
            // The space keeps the last token of one bar apart from the first of the next. Since
            // the bars form one text, a "-" that opens a bar holds the last note of the bar
            // before.
            text += bar.get<std::string>() + " ";
        }
        return text;
    }

    /// A sound played once ends within kMaxSeconds; a layer of a loop starts within the loop and lasts
    /// at most one loop, so its tail wraps round once.
    void CheckTiming(const SoundRecipe::Layer& layer, const std::string& field, float loopSeconds) const {
        // A length of 0 marks a sound played once. A delay of 8 s with a duration of 3 s ends at
        // 11 s and is refused.
        if (loopSeconds <= 0.0f) {
            if (layer.End() > SoundRecipe::kMaxSeconds)
                Fail(field, "the layer ends after " + Format(SoundRecipe::kMaxSeconds) + " s");
            return;
        }
        // In a loop of 4 s, a layer at 3.5 s lasting 2 s is allowed and has 1.5 s left to wrap.
        // Both checks together keep the end below two loop lengths.
        if (layer.delay >= loopSeconds) Fail(field, "a layer starts after the loop's end");
        if (layer.duration > loopSeconds) Fail(field, "a layer lasts longer than the loop");
    }

    std::vector<SoundRecipe::Layer> ReadLayers(const Json& recipe, float loopSeconds) const {
        const auto it = recipe.find("layers");
        if (it == recipe.end()) Fail("layers", "missing");
        if (!it->is_array() || it->empty()) Fail("layers", "is not a non-empty list of layers");
        std::vector<SoundRecipe::Layer> layers;
        layers.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            // One entry may append several layers or none, so the list can outgrow the space
            // reserved above.
            ReadLayer((*it)[i], "layers[" + std::to_string(i) + "].", loopSeconds, layers);
        }
        // Reached when the entries hold nothing but rests and holds, such as notes of ". .".
        if (layers.empty()) Fail("layers", "hold no note");
        return layers;
    }

    int ReadVoices(const Json& recipe) const {
        const auto it = recipe.find("voices");
        if (it == recipe.end()) return SoundRecipe::kDefaultVoices;
        // The type is checked first, so the conversions only run on whole numbers. A value written
        // as 4.0 is a floating-point number in this library and is refused.
        if (!it->is_number_integer() || it->get<int64_t>() < 1 ||
            it->get<int64_t>() > SoundRecipe::kMaxVoices)
            Fail("voices",
                 it->dump() + " is not a whole number 1.." + std::to_string(SoundRecipe::kMaxVoices));
        return static_cast<int>(it->get<int64_t>());
    }

    uint32_t ReadSeed(const Json& recipe) const {
        const auto it = recipe.find("seed");
        if (it == recipe.end()) return 1;
        // Compared as 64-bit, so a value too large for the seed is refused instead of being cut to
        // 32 bits. An unsigned value beyond the int64_t range turns negative and fails the first
        // comparison.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > UINT32_MAX) {
            Fail("seed", JsonText::Quote(*it) + " is not a whole number 0.." + std::to_string(UINT32_MAX));
        }
        return static_cast<uint32_t>(it->get<int64_t>());
    }

private:
    static std::string Format(float value) {
        std::string text = std::to_string(value);
        // std::to_string writes six decimals: 0.05 goes from "0.050000" to "0.05", and 10 from
        // "10.000000" to "10.", whose dot is removed next. The dot stops the trimming, so the zero
        // of 10 stays.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    std::string_view _file;
    std::string_view _audioId;
};

}  // namespace

float SoundRecipe::Duration() const {
    // The layers do not matter here: a loop keeps its length even when a tail runs past it, as the
    // tail wraps round.
    if (IsLoop()) return loopSeconds;
    float end = 0.0f;
    // The latest end wins, whatever the order of the list: layers ending at 0.5 and 0.2 give 0.5.
    // No layers give 0.
    for (const Layer& layer : layers) end = std::max(end, layer.End());
    return end;
}

SoundRecipe SoundRecipe::FromJson(const nlohmann::json& json, std::string_view file,
                                  std::string_view audioId) {
    const RecipeReader reader(file, audioId);
    // This has to come before the field checks, which treat the JSON as an object with keys.
    if (!json.is_object()) reader.Fail("recipe", "is not an object with \"layers\"");
    reader.RejectUnknownFields(json, kRecipeFields, "");
    SoundRecipe recipe;
    recipe.id = std::string(audioId);
    recipe.seed = reader.ReadSeed(json);
    recipe.voices = reader.ReadVoices(json);
    // Read before the layers, whose timing depends on it. Leaving the field out gives 0, a sound
    // played once; a written 0 is below the range and fails.
    recipe.loopSeconds = reader.Number(json, "loopSeconds", "", 0.0f, 0.1f, kMaxLoopSeconds);
    recipe.layers = reader.ReadLayers(json, recipe.loopSeconds);
    return recipe;
}

}  // namespace sleigh

#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/content/JsonText.h"

namespace sleigh {
namespace {

using Json = nlohmann::json;

constexpr float kMaxHz = 20000.0f;
constexpr float kMaxSemitones = 48.0f;

constexpr std::array<std::string_view, 5> kWaveformNames = {"sine", "square", "triangle", "saw", "noise"};
constexpr std::array<std::string_view, 2> kRecipeFields = {"seed", "layers"};
constexpr std::array<std::string_view, 16> kLayerFields = {
    "waveform", "startHz", "endHz", "delay",     "duration",         "attack",   "decay",        "sustain",
    "release",  "volume",  "duty",  "vibratoHz", "vibratoSemitones", "arpeggio", "arpeggioStep", "lowpassHz"};

/// Reads fields of one recipe and turns every problem into "file: id: field: problem".
class RecipeReader {
public:
    RecipeReader(std::string_view file, std::string_view audioId) : _file(file), _audioId(audioId) {}

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw std::runtime_error(std::string(_file) + ": " + std::string(_audioId) + ": " + field + ": " +
                                 problem);
    }

    template <size_t N>
    void RejectUnknownFields(const Json& object, const std::array<std::string_view, N>& known,
                             const std::string& path) const {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Fail(path + key, "unknown field");
            }
        }
    }

    float Number(const Json& object, const char* key, const std::string& path, float fallback, float min,
                 float max) const {
        const auto it = object.find(key);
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
        if (!(number >= min && number <= max)) {
            Fail(field, JsonText::Quote(value) + " is outside " + Format(min) + ".." + Format(max));
        }
        return static_cast<float>(number);
    }

    SoundRecipe::Waveform ReadWaveform(const Json& layer, const std::string& path) const {
        const auto it = layer.find("waveform");
        if (it == layer.end()) Fail(path + "waveform", "missing");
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
            const std::string field = path + "arpeggio[" + std::to_string(i) + "]";
            notes.push_back(CheckedNumber((*it)[i], field, -kMaxSemitones, kMaxSemitones));
        }
        return notes;
    }

    SoundRecipe::Layer ReadLayer(const Json& json, const std::string& path) const {
        if (!json.is_object()) Fail(path.substr(0, path.size() - 1), "is not an object");
        RejectUnknownFields(json, kLayerFields, path);
        SoundRecipe::Layer layer;
        layer.waveform = ReadWaveform(json, path);
        layer.startHz = RequiredNumber(json, "startHz", path, 1.0f, kMaxHz);
        layer.endHz = Number(json, "endHz", path, layer.startHz, 1.0f, kMaxHz);
        layer.delay = Number(json, "delay", path, layer.delay, 0.0f, SoundRecipe::kMaxSeconds);
        layer.duration = RequiredNumber(json, "duration", path, 0.001f, SoundRecipe::kMaxSeconds);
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
        if (layer.End() > SoundRecipe::kMaxSeconds) {
            Fail(path + "duration", "the layer ends after " + Format(SoundRecipe::kMaxSeconds) + " s");
        }
        return layer;
    }

    std::vector<SoundRecipe::Layer> ReadLayers(const Json& recipe) const {
        const auto it = recipe.find("layers");
        if (it == recipe.end()) Fail("layers", "missing");
        if (!it->is_array() || it->empty()) Fail("layers", "is not a non-empty list of layers");
        std::vector<SoundRecipe::Layer> layers;
        layers.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            layers.push_back(ReadLayer((*it)[i], "layers[" + std::to_string(i) + "]."));
        }
        return layers;
    }

    uint32_t ReadSeed(const Json& recipe) const {
        const auto it = recipe.find("seed");
        if (it == recipe.end()) return 1;
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > UINT32_MAX) {
            Fail("seed", JsonText::Quote(*it) + " is not a whole number 0.." + std::to_string(UINT32_MAX));
        }
        return static_cast<uint32_t>(it->get<int64_t>());
    }

private:
    static std::string Format(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    std::string_view _file;
    std::string_view _audioId;
};

}  // namespace

float SoundRecipe::Duration() const {
    float end = 0.0f;
    for (const Layer& layer : layers) end = std::max(end, layer.End());
    return end;
}

SoundRecipe SoundRecipe::FromJson(const nlohmann::json& json, std::string_view file,
                                  std::string_view audioId) {
    const RecipeReader reader(file, audioId);
    if (!json.is_object()) reader.Fail("recipe", "is not an object with \"layers\"");
    reader.RejectUnknownFields(json, kRecipeFields, "");
    SoundRecipe recipe;
    recipe.id = std::string(audioId);
    recipe.seed = reader.ReadSeed(json);
    recipe.layers = reader.ReadLayers(json);
    return recipe;
}

}  // namespace sleigh

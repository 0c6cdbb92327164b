/*
 * Turns the JSON recipe file into rendered sounds held by audio id. The work has two stages,
 * reading and checking the recipes and then synthesising them, and each can be called alone, so a
 * caller can know the ids and voice limits without paying for the rendering. LoadFile and FromJson
 * run both stages. Afterwards the library is only looked up or handed to a backend.
 */
#include "platform/audio/AudioLibrary.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/content/ContentLimits.h"
#include "platform/content/JsonText.h"
#include "platform/core/TextFile.h"

namespace sleigh {

std::string AudioLibrary::DefaultPath() { return std::string(SLEIGH_CONTENT_DIR) + "/audio/audio.json"; }

AudioLibrary AudioLibrary::LoadFile(const std::string& path, int sampleRate) {
    return Render(ReadRecipes(path), sampleRate);
}

AudioLibrary AudioLibrary::FromJson(const nlohmann::json& json, std::string_view file, int sampleRate) {
    return Render(RecipesFromJson(json, file), sampleRate);
}

AudioLibrary::Recipes AudioLibrary::ReadRecipes(const std::string& path) {
    std::string text;
    // Only read failures are reworded here; errors from parsing or from a recipe pass through as
    // they were thrown.
    try {
        text = TextFile::ReadText(path, ContentLimits::kMaxFileBytes);
    } catch (const TextFile::Error& e) {
        throw std::runtime_error(path + ": cannot be opened (it " + e.reason + ")");
    }
    return RecipesFromJson(JsonText::Parse(text, path), path);
}

AudioLibrary::Recipes AudioLibrary::RecipesFromJson(const nlohmann::json& json, std::string_view file) {
    // Without this check an array would pass into the loop, where items() gives its indexes as
    // keys, and "0" would become an audio id.
    if (!json.is_object()) {
        throw std::runtime_error(std::string(file) + ": is not an object of audio id -> recipe");
    }
    Recipes recipes;
    for (const auto& [audioId, recipeJson] : json.items()) {
        if (audioId.empty()) throw std::runtime_error(std::string(file) + ": an audio id is empty");
        recipes.emplace(audioId, SoundRecipe::FromJson(recipeJson, file, audioId));
    }
    return recipes;
}

AudioLibrary AudioLibrary::Render(const Recipes& recipes, int sampleRate) {
    AudioLibrary library;
    for (const auto& [audioId, recipe] : recipes)
        library._items.emplace(audioId,
                               Item{SoundSynth::Render(recipe, sampleRate), recipe.voices, recipe.IsLoop()});
    return library;
}

bool AudioLibrary::Has(std::string_view audioId) const { return Find(audioId) != nullptr; }

const AudioLibrary::Item* AudioLibrary::Find(std::string_view audioId) const {
    // The map's std::less<> lets it search by string_view without building a string.
    const auto it = _items.find(audioId);
    return it != _items.end() ? &it->second : nullptr;
}

// The reference stays valid as long as the library does; no method removes an item once it is
// rendered.
const SoundBuffer& AudioLibrary::Buffer(std::string_view audioId) const {
    const Item* item = Find(audioId);
    if (!item) throw std::out_of_range("AudioLibrary: no sound \"" + std::string(audioId) + "\"");
    return item->buffer;
}

std::vector<std::string> AudioLibrary::Ids() const {
    std::vector<std::string> ids;
    ids.reserve(_items.size());
    for (const auto& entry : _items) ids.push_back(entry.first);
    return ids;
}

void AudioLibrary::LoadInto(AudioBackend& backend) const {
    for (const auto& [audioId, item] : _items) backend.Load(audioId, item.buffer);
}

}  // namespace sleigh

#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SoundSynth.h"

namespace sleigh {

/// Every sound of the game, rendered once from the recipes of content/audio/audio.json (id -> recipe).
class AudioLibrary {
public:
    /// One sound as rendered, with how it is played.
    struct Item {
        SoundBuffer buffer;
        /// most plays heard at once
        int voices = SoundRecipe::kDefaultVoices;
        /// a seamless loop (music)
        bool loop = false;
        /// seconds of the sound at pitch 1
        double Seconds() const {
            return buffer.sampleRate > 0 ? static_cast<double>(buffer.samples.size()) / buffer.sampleRate
                                         : 0.0;
        }
    };

    /// The recipes of a file by id, read and checked but not rendered.
    using Recipes = std::map<std::string, SoundRecipe, std::less<>>;

    /// content/audio/audio.json of the source tree
    static std::string DefaultPath();

    /// Reads and checks a recipe file without rendering. Throws std::runtime_error naming the file, the
    /// id and the field.
    static Recipes ReadRecipes(const std::string& path);
    /// Same, from JSON already read; `file` names the source in error messages.
    static Recipes RecipesFromJson(const nlohmann::json& json, std::string_view file);
    /// Renders every recipe.
    static AudioLibrary Render(const Recipes& recipes, int sampleRate = SoundSynth::kDefaultSampleRate);

    /// Reads and renders a recipe file. Throws std::runtime_error naming the file, the id and the field.
    static AudioLibrary LoadFile(const std::string& path, int sampleRate = SoundSynth::kDefaultSampleRate);
    /// Same, from JSON already read; `file` names the source in error messages.
    static AudioLibrary FromJson(const nlohmann::json& json, std::string_view file,
                                 int sampleRate = SoundSynth::kDefaultSampleRate);

    bool Has(std::string_view audioId) const;
    /// The sound and how it is played, or null when there is none.
    const Item* Find(std::string_view audioId) const;
    /// The rendered sound. Throws std::out_of_range naming the id when there is none.
    const SoundBuffer& Buffer(std::string_view audioId) const;
    /// Every id, in alphabetical order.
    std::vector<std::string> Ids() const;
    size_t Size() const { return _items.size(); }

    /// Registers every sound with the backend, in alphabetical order of id.
    void LoadInto(AudioBackend& backend) const;

private:
    std::map<std::string, Item, std::less<>> _items;
};

}  // namespace sleigh

#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "levelgen/CourseGenerator.h"

namespace sleigh {

/// The shipped levels and how each was made (content/levels/manifest.json): the segment library and,
/// per level scene, the generator's recipe or the note that the level is hand-made. It is the one list
/// of the levels: the level tool writes the build list (content/build.json) from it.
class LevelManifest {
public:
    struct Entry {
        std::string scene;  ///< relative to the content folder
        bool handMade = false;
        LevelRecipe recipe;  ///< when generated
    };

    /// Throws std::runtime_error naming the file, the entry and the field.
    static LevelManifest Load(const std::filesystem::path& file);
    static LevelManifest Parse(const std::string& text, const std::string& name);

    /// The manifest as the file keeps it, one level a line; Parse of it gives this manifest again.
    std::string Text() const;
    /// The build list that plays `mainScene` (index 0) and then every listed level, in order.
    std::string BuildListText(const std::string& mainScene) const;
    /// Throws std::runtime_error naming the manifest (`name`), the level and its field "theme" when a
    /// generated level names a theme `themes` lacks.
    void CheckThemes(const ThemeBook& themes, const std::string& name) const;
    /// Lists a generated level last; throws std::runtime_error when its scene or name is listed already.
    void Add(const std::string& scene, const LevelRecipe& recipe);

    std::string library = "levels/segments.json";  ///< relative to the content folder
    std::string themes = "levels/themes.json";     ///< the level themes, relative to the content folder
    std::vector<Entry> levels;
};

}  // namespace sleigh

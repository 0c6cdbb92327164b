#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/CourseGenerator.h"

namespace sleigh {

/// The shipped levels and how each was made (content/levels/manifest.json): the segment library and,
/// per level scene, the generator's recipe or the note that the level is hand-made.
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

    std::string library = "levels/segments.json";  ///< relative to the content folder
    std::vector<Entry> levels;
};

}  // namespace sleigh

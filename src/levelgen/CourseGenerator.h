#pragma once
#include <filesystem>
#include <string>

#include "levelgen/GeneratedLevel.h"
#include "levelgen/LevelRecipe.h"
#include "levelgen/SceneAuthor.h"
#include "levelgen/SegmentLibrary.h"
#include "levelgen/ThemeBook.h"

namespace sleigh {

/// Writes level scenes from a seed and a difficulty. It picks a row of segment shapes from the library
/// (a first one, middle ones whose difficulty range holds the level's and that may follow the lip
/// before, a last one), shapes their pieces by the difficulty and the seed, lays them end to end, and
/// places on them: gates in the valleys, a positive gate in the air on the good flight into a shape that
/// asks for one, a negative gate where a weak take-off comes down under the good flight, choice rows
/// (a gate on the ground for a ball that dives, one above it on a flight, "x2" against an add), a fail volume
/// over every gap and one under the whole course, the finish area on the run-out with the finish volume
/// on its first step, the player and the camera. Every take-off between two segments must have a good
/// flight (one that clears any gap and lands at most 30° off the ground), and a ball that has not
/// gathered speed must fall into every gap; a row that fails is drawn again. The skeleton then goes
/// through the real authoring commands (MeshGeneration's Setup on every segment, CreateEnvironment's
/// PlaceTemplates), so the result is a normal level scene. The same recipe and library always give the
/// same bytes.
class CourseGenerator {
public:
    /// `themes` holds the themes recipes may name; without it no recipe may name one.
    explicit CourseGenerator(const SegmentLibrary& library, const ThemeBook* themes = nullptr)
        : _library(library), _themes(themes) {}

    /// Throws std::runtime_error naming the level and what could not be met, or its unknown theme.
    GeneratedLevel Generate(const LevelRecipe& recipe) const;
    /// Writes the skeleton to `sceneFile` (relative to `contentDir` or absolute) and runs the commands.
    static AuthorResult Write(const std::filesystem::path& contentDir, const std::string& sceneFile,
                              const GeneratedLevel& level);

private:
    /// The recipe's theme, null for none; throws naming the level and its field "theme" when unknown.
    const ThemeSpec* ThemeOf(const LevelRecipe& recipe) const;

    const SegmentLibrary& _library;
    const ThemeBook* _themes;
};

}  // namespace sleigh

#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/SceneAuthor.h"
#include "app/SegmentLibrary.h"
#include "app/ThemeBook.h"

namespace sleigh {

/// What a level is generated from.
struct LevelRecipe {
    std::string name;  ///< the level's root object ("Level4")
    uint64_t seed = 1;
    float difficulty = 0.0f;  ///< 0 the easiest course, 1 the hardest
    int segments = 0;         ///< segments between the first and the last; 0: as many as the difficulty asks
    int gaps = -1;            ///< segments with a gap at least; -1: as many as the difficulty asks
    std::string theme = "";   ///< the level theme's name; "" for the segment library's plain look
};

/// A generated level before the authoring commands have built its course.
struct GeneratedLevel {
    std::string skeleton;                        ///< the scene's JSON text
    std::vector<std::string> shapes;             ///< the row of segment shapes, first to last
    std::vector<SceneAuthor::Command> commands;  ///< Setup on every segment template, then PlaceTemplates
    float length = 0.0f;                         ///< metres of z from the start to the end of the run-out
    int gates = 0;
    int gaps = 0;
    int mostHerd = 0;     ///< the largest herd any run can have on the course
    int carefulHerd = 0;  ///< the herd of a careful run at the finish
};

/// Writes level scenes from a seed and a difficulty. It picks a row of segment shapes from the library
/// (a first one, middle ones whose difficulty range holds the level's and that may follow the lip
/// before, a last one), shapes their pieces by the difficulty and the seed, lays them end to end, and
/// places on them: gates in the valleys, a positive gate in the air on the good flight into a shape that
/// asks for one, a negative gate where a weak take-off comes down under the good flight, a fail volume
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
    const SegmentLibrary& _library;
    const ThemeBook* _themes;
};

}  // namespace sleigh

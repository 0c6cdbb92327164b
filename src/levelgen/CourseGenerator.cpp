#include "levelgen/CourseGenerator.h"

#include <stdexcept>

#include "levelgen/CourseLayout.h"
#include "levelgen/GatePlacement.h"
#include "levelgen/JumpCheck.h"
#include "levelgen/LevelSceneWriter.h"
#include "levelgen/RowPicker.h"
#include "levelgen/SegmentShaper.h"
#include "platform/content/ContentLimits.h"
#include "platform/core/TextFile.h"
#include "platform/math/RandomService.h"

namespace sleigh {
namespace {

constexpr int kAttempts = 60;

}  // namespace

// The steps in order, each drawing from the one random sequence of the recipe's seed: pick a row, shape
// and lay it out, check its jumps, place and label the gates, check the herd they allow; a row that
// fails is drawn again. Then the scene is written.
GeneratedLevel CourseGenerator::Generate(const LevelRecipe& recipe) const {
    if (recipe.name.empty()) throw std::runtime_error("a generated level needs a name");
    if (!(recipe.difficulty >= 0.0f && recipe.difficulty <= 1.0f))
        throw std::runtime_error(recipe.name + ": difficulty must lie in [0, 1]");
    const ThemeSpec* theme = ThemeOf(recipe);
    RandomService random(recipe.seed);
    RowPicker rows(_library, recipe, random);
    SegmentShaper shaper(_library, recipe.difficulty, random);
    CourseLayout layout(_library.track.friction);  // the ball's own friction is 1
    GatePlacement placement(layout, _library.largestHerd, recipe.difficulty);
    std::string problem;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        layout.LayOut(shaper.Shape(rows.Pick()));
        problem = JumpCheck(layout).Run();
        if (!problem.empty()) continue;
        const HerdBudget herd = placement.Place(random);
        problem = placement.CheckHerd(herd);
        if (!problem.empty()) continue;
        LevelSceneWriter writer(_library, recipe);
        writer.Dress(theme, _themes ? _themes->corridor : CameraCorridor{});
        return writer.Write(layout, herd);
    }
    throw std::runtime_error(recipe.name + ": no row of segments gave a course that can be won in " +
                             std::to_string(kAttempts) + " draws (the last: " + problem + ")");
}

const ThemeSpec* CourseGenerator::ThemeOf(const LevelRecipe& recipe) const {
    if (recipe.theme.empty()) return nullptr;
    if (const ThemeSpec* theme = _themes ? _themes->Find(recipe.theme) : nullptr) return theme;
    throw std::runtime_error(recipe.name + ": field \"theme\" names \"" + recipe.theme + "\", which " +
                             (_themes ? _themes->file + " does not define (it has " + _themes->Names() + ")"
                                      : std::string("no level themes were given for")));
}

AuthorResult CourseGenerator::Write(const std::filesystem::path& contentDir, const std::string& sceneFile,
                                    const GeneratedLevel& level) {
    namespace fs = std::filesystem;
    const fs::path target =
        fs::absolute(fs::path(sceneFile).is_absolute() ? fs::path(sceneFile) : contentDir / sceneFile);
    // The commands run on a skeleton beside the scene, which replaces the scene only when they all succeed.
    const fs::path skeleton = target.parent_path() / ("." + target.filename().string() + ".skeleton");
    // Only a regular file or nothing is replaced: a link, a device or a fifo there is left as it is.
    std::error_code ec;
    const fs::file_type there = fs::symlink_status(target, ec).type();
    if (there != fs::file_type::not_found && there != fs::file_type::regular)
        return {2, target.string() + ": is not a regular file; it is left as it is"};
    try {
        TextFile::WriteAtomically(skeleton, level.skeleton);
    } catch (const std::exception& e) {
        return {2, e.what()};
    }
    AuthorResult result = SceneAuthor::RunAll(contentDir, skeleton.string(), level.commands);
    if (result.exitCode == 0) {
        try {
            TextFile::WriteAtomically(target, TextFile::ReadText(skeleton, ContentLimits::kMaxFileBytes));
            result.message = "wrote " + target.string();
        } catch (const std::exception& e) {
            result = {2, e.what()};
        }
    }
    fs::remove(skeleton, ec);
    return result;
}

}  // namespace sleigh

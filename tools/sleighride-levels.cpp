// sleighride-levels: writes level scenes with the course generator.
//
//   sleighride-levels [--content-dir DIR] generate --name NAME --seed S --difficulty D [--segments N]
//                     [--gaps N] [--theme THEME] [--add] SCENE
//   sleighride-levels [--content-dir DIR] rebuild [--check]
//
// levels/manifest.json is the one list of the levels; the build list (build.json: the main scene, then
// the levels in play order) is written from it. generate --add lists the new recipe last in the manifest
// (SCENE then relative to the content folder) and writes the build list, so the level plays at once
// (sleighride --start-level N); rebuild writes the build list again, and --check compares it too.
//
// generate writes one level scene (relative to the content folder, or absolute) from a seed and a
// difficulty in [0, 1], with 1 to 32 middle segments if given, dressed in a theme of levels/themes.json
// (which --add asks for: every listed level names its theme); it replaces only a regular file. rebuild
// writes every generated level of levels/manifest.json again; with --check it writes them into a temporary
// folder instead and compares them byte for byte with the shipped ones. Exit code 0 when all went well, 1
// when --check found a scene that differs, 2 on any failure (one line naming what was wrong).

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "levelgen/CourseGenerator.h"
#include "levelgen/LevelManifest.h"
#include "levelgen/SegmentLibrary.h"
#include "platform/content/ContentLimits.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/TextFile.h"

namespace {

namespace fs = std::filesystem;
using namespace sleigh;

constexpr int kDiffers = 1;
constexpr int kFailure = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "sleighride-levels: %s\n", message.c_str());
    return kFailure;
}

std::string Summary(const std::string& scene, const LevelRecipe& recipe, const GeneratedLevel& level) {
    std::string row;
    for (const std::string& shape : level.shapes) row += (row.empty() ? "" : " ") + shape;
    char figures[200];
    std::snprintf(figures, sizeof figures,
                  "seed %llu, difficulty %.2f: %d gaps, %d gates, %.0f m, herd at most %d, careful %d: ",
                  static_cast<unsigned long long>(recipe.seed), recipe.difficulty, level.gaps, level.gates,
                  level.length, level.mostHerd, level.carefulHerd);
    return scene + " (" + recipe.name + ", " + figures + row + ")";
}

constexpr int kMostSegments = 32;  ///< middle segments a course may be asked for

/// Whether both files can be read and hold the same bytes.
bool SameBytes(const fs::path& a, const fs::path& b) {
    try {
        return TextFile::ReadText(a, ContentLimits::kMaxFileBytes) ==
               TextFile::ReadText(b, ContentLimits::kMaxFileBytes);
    } catch (const TextFile::Error&) {
        return false;
    }
}

/// Reads the options of generate into `recipe` and `scene`; returns the message of the first bad one.
std::string ReadGenerateOptions(const std::vector<std::string>& args, LevelRecipe& recipe,
                                std::string& scene) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : std::string();
        const auto refuse = [&](const char* what) {
            return "generate: " + a + " needs " + what + ", not \"" + value + "\"";
        };
        if (a == "--name" && hasValue) {
            recipe.name = value;
        } else if (a == "--seed" && hasValue) {
            const auto seed = NumberArgument::Whole<uint64_t>(value, 0, UINT64_MAX);
            if (!seed) return refuse("a non-negative whole number");
            recipe.seed = *seed;
        } else if (a == "--difficulty" && hasValue) {
            const auto difficulty = NumberArgument::Decimal(value, 0.0, 1.0);
            if (!difficulty) return refuse("a number from 0 to 1");
            recipe.difficulty = static_cast<float>(*difficulty);
        } else if (a == "--segments" && hasValue) {
            const auto segments = NumberArgument::Whole<int>(value, 1, kMostSegments);
            if (!segments)
                return refuse(("a whole number from 1 to " + std::to_string(kMostSegments)).c_str());
            recipe.segments = *segments;
        } else if (a == "--gaps" && hasValue) {
            const auto gaps = NumberArgument::Whole<int>(value, 0, kMostSegments);
            if (!gaps) return refuse(("a whole number from 0 to " + std::to_string(kMostSegments)).c_str());
            recipe.gaps = *gaps;
        } else if (a == "--theme" && hasValue) {
            if (value.empty()) return refuse("a theme's name");
            recipe.theme = value;
        } else if (a.rfind("--", 0) != 0 && scene.empty()) {
            scene = a;
            continue;
        } else {
            return "generate: unexpected \"" + a + "\" (see the usage at the top of the tool)";
        }
        ++i;
    }
    return {};
}

const char* const kManifest = "levels/manifest.json";
const char* const kBuildList = "build.json";

/// Removes `flag` from `args`; whether it was there.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
    const auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return false;
    args.erase(it);
    return true;
}

/// The main scene of the build list now (its first entry), which a rewritten build list keeps.
std::string MainScene(const fs::path& content) {
    const std::string file = (content / kBuildList).string();
    const nlohmann::json list = nlohmann::json::parse(
        TextFile::ReadText(content / kBuildList, ContentLimits::kMaxFileBytes), nullptr, false);
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array() ||
        list["scenes"].empty() || !list["scenes"][0].is_string())
        throw std::runtime_error(file + ": field \"scenes\" must list the main scene first");
    return list["scenes"][0].get<std::string>();
}

/// `scene` as the manifest lists it, relative to the content folder; empty when it lies outside.
std::string ContentPath(const std::string& scene) {
    const fs::path path = fs::path(scene).lexically_normal();
    if (path.empty() || path.is_absolute() || *path.begin() == "..") return {};
    return path.generic_string();
}

int Generate(const fs::path& content, std::vector<std::string> args) {
    const bool add = TakeFlag(args, "--add");
    LevelRecipe recipe;
    std::string scene;
    if (const std::string bad = ReadGenerateOptions(args, recipe, scene); !bad.empty()) return Fail(bad);
    if (recipe.name.empty() || scene.empty()) return Fail("generate needs --name NAME and a scene file");
    if (add && recipe.theme.empty())
        return Fail("generate --add needs --theme THEME: every listed level has one");
    // Everything --add needs is read and checked before anything is written.
    LevelManifest manifest;
    std::string mainScene;
    if (add) {
        if (ContentPath(scene).empty())
            return Fail("generate --add: " + scene + " must be a path inside the content folder");
        scene = ContentPath(scene);
        manifest = LevelManifest::Load(content / kManifest);
        manifest.Add(scene, recipe);
        mainScene = MainScene(content);
    }
    const LevelManifest paths;  // the default places of the library and the themes
    const SegmentLibrary library = SegmentLibrary::Load(content / (add ? manifest : paths).library);
    const ThemeBook themes = ThemeBook::Load(content / (add ? manifest : paths).themes);
    const GeneratedLevel level = CourseGenerator(library, &themes).Generate(recipe);
    const AuthorResult written = CourseGenerator::Write(content, scene, level);
    if (written.exitCode != 0) return Fail(written.message);
    std::printf("%s\n", Summary(scene, recipe, level).c_str());
    if (!add) return 0;
    TextFile::WriteAtomically(content / kManifest, manifest.Text());
    TextFile::WriteAtomically(content / kBuildList, manifest.BuildListText(mainScene));
    std::printf("%s and %s list it as level %zu\n", kManifest, kBuildList, manifest.levels.size());
    return 0;
}

/// Writes the build list from the manifest, or with `check` compares it; kDiffers when it differs.
int RebuildList(const fs::path& content, const LevelManifest& manifest, bool check) {
    const std::string list = manifest.BuildListText(MainScene(content));
    if (check && TextFile::ReadText(content / kBuildList, ContentLimits::kMaxFileBytes) != list) {
        std::printf("%s does not list the manifest's levels\n", kBuildList);
        return kDiffers;
    }
    if (!check) TextFile::WriteAtomically(content / kBuildList, list);
    std::printf("%s (the main scene and %zu levels)\n", kBuildList, manifest.levels.size());
    return 0;
}

int Rebuild(const fs::path& content, bool check) {
    const LevelManifest manifest = LevelManifest::Load(content / kManifest);
    const SegmentLibrary library = SegmentLibrary::Load(content / manifest.library);
    const ThemeBook themes = ThemeBook::Load(content / manifest.themes);
    manifest.CheckThemes(themes, (content / kManifest).string());
    const CourseGenerator generator(library, &themes);
    const fs::path scratch = fs::temp_directory_path() / ("sleighride-levels-" + std::to_string(::getpid()));
    if (check) fs::create_directories(scratch);
    int status = 0;
    for (const LevelManifest::Entry& entry : manifest.levels) {
        if (entry.handMade) {
            std::printf("%s (hand-made, kept)\n", entry.scene.c_str());
            continue;
        }
        const GeneratedLevel level = generator.Generate(entry.recipe);
        // A relative scene file is the content folder's; the check writes beside the scratch folder instead.
        const fs::path out = check ? scratch / fs::path(entry.scene).filename() : fs::path(entry.scene);
        const AuthorResult written = CourseGenerator::Write(content, out.string(), level);
        if (written.exitCode != 0) {
            status = Fail(entry.scene + ": " + written.message);
            break;
        }
        if (check && !SameBytes(out, content / entry.scene)) {
            std::printf("%s differs from what its recipe gives\n", entry.scene.c_str());
            status = kDiffers;
            continue;
        }
        std::printf("%s\n", Summary(entry.scene, entry.recipe, level).c_str());
    }
    if (check) fs::remove_all(scratch);
    if (status == kFailure) return status;
    const int list = RebuildList(content, manifest, check);
    return status != 0 ? status : list;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path content = SLEIGH_CONTENT_DIR;
    if (args.size() >= 2 && args[0] == "--content-dir") {
        content = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    try {
        if (!args.empty() && args[0] == "generate") return Generate(content, {args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "rebuild" && args.size() <= 2) {
            if (args.size() == 2 && args[1] != "--check") return Fail("rebuild takes only --check");
            return Rebuild(content, args.size() == 2);
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return Fail(
        "usage: sleighride-levels [--content-dir DIR] generate --name NAME --seed S --difficulty D "
        "[--segments N] [--gaps N] [--add] SCENE | rebuild [--check]");
}

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/GameTypes.h"
#include "fuzz/FuzzTarget.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"

namespace sleigh {
namespace {

/// Frames the loaded scene plays: its hooks meet the values the input gave them.
constexpr int kPlayedFrames = 30;

/// A content folder of the game's own scenes, templates and sounds beside the input file, made once.
const std::filesystem::path& ContentFolder() {
    static const std::filesystem::path dir = [] {
        const auto d =
            std::filesystem::temp_directory_path() / ("sleigh-fuzz-content-" + std::to_string(getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d / "data");
        for (const char* folder : {"scenes", "templates", "audio"})
            std::filesystem::create_directory_symlink(std::filesystem::path(SLEIGH_CONTENT_DIR) / folder,
                                                      d / folder);
        return d;
    }();
    return dir;
}

}  // namespace

std::string FuzzContent(std::string_view input) {
    const std::filesystem::path& dir = ContentFolder();
    std::ofstream(dir / "fuzz.json", std::ios::binary | std::ios::trunc).write(input.data(), input.size());
    EngineConfig config;
    config.contentDir = dir;
    config.dataDir = dir / "data";
    Engine engine(config);
    RegisterGameTypes(engine.Registry());
    std::string errors;
    const auto note = [&errors](const ContentError& e) {
        if (!errors.empty()) errors += '\n';
        errors += e.what();
    };
    engine.SetBuildList({"fuzz.json"});
    try {
        engine.LoadSceneNow(0);
        engine.RunFrames(kPlayedFrames);
    } catch (const ContentError& e) {
        note(e);
    }
    try {
        engine.Content().Template("fuzz.json");
    } catch (const ContentError& e) {
        note(e);
    }
    try {
        engine.Content().ReadBuildList("fuzz.json");
    } catch (const ContentError& e) {
        note(e);
    }
    return errors;
}

}  // namespace sleigh

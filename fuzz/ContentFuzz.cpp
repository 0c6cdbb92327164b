/*
 * Writes the input to disk once, then has one engine read that file in three ways, collecting each
 * ContentError as text. Any other exception escapes to the caller.
 */
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzContentFolder.h"
#include "fuzz/FuzzTarget.h"
#include "game/GameTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"

namespace sleigh {
namespace {

/// Frames the loaded scene plays: its hooks meet the values the input gave them.
constexpr int kPlayedFrames = 30;

}  // namespace

std::string FuzzContent(std::string_view input) {
    const std::filesystem::path& dir = FuzzContentFolder();
    // The temporary stream closes when this statement ends, so the bytes are written before the
    // engine reads them; trunc drops the tail of a longer earlier input.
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
    // A list of one entry makes the input scene 0, the index loaded below.
    engine.SetBuildList({"fuzz.json"});
    try {
        engine.LoadSceneNow(0);
        engine.RunFrames(kPlayedFrames);
    } catch (const ContentError& e) {
        note(e);
    }
    // A separate try, so an input refused as a scene is still read as a template.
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

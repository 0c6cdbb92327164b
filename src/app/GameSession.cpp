#include "app/GameSession.h"

#include <filesystem>

#include "core/GameTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Errors.h"
#include "platform/core/Preferences.h"

namespace sleigh {

std::unique_ptr<GameSession> GameSession::Create(const CommandLine& options, std::string& error) {
    EngineConfig config;
    if (!options.contentDir.empty()) config.contentDir = options.contentDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(config.contentDir, ec)) {
        error = "content folder " + config.contentDir.string() + " not found (use --content DIR)";
        return nullptr;
    }
    config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    config.seed = options.seed;
    config.testMode = options.testMode;

    std::unique_ptr<GameSession> session(new GameSession(options));
    session->_engine = std::make_unique<Engine>(config);
    Engine& engine = *session->_engine;
    RegisterGameTypes(engine.Registry());
    // The level counter as the menu shows it counts from 1; the stored one from 0.
    if (options.startLevel) engine.Prefs().Overlay("Level", *options.startLevel - 1);
    try {
        engine.SetBuildList(engine.Content().ReadBuildList());
        engine.Content().ValidateBuild(engine.BuildList());
    } catch (const ContentError& e) {
        error = e.what();
        return nullptr;
    }
    return session;
}

void GameSession::Start() { _engine->LoadScene(0, LoadMode::Single); }

}  // namespace sleigh

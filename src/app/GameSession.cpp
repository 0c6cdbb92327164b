#include "app/GameSession.h"

#include <filesystem>

#include "core/GameTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Errors.h"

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
    try {
        engine.SetBuildList(engine.Content().ReadBuildList());
        engine.Content().ValidateBuild(engine.BuildList());
    } catch (const std::exception& e) {
        // Content errors name the file, the object and the field; any other error is reported too.
        error = e.what();
        return nullptr;
    }
    return session;
}

void GameSession::Start() { _engine->LoadScene(0, LoadMode::Single); }

}  // namespace sleigh

#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace sleigh {

/// One run of the game: an engine with the game's components registered, the build list read and
/// every scene of it validated, ready to start the main scene.
class GameSession {
public:
    /// Null with a one-line `error` when the content folder is missing or any content file is broken.
    static std::unique_ptr<GameSession> Create(const CommandLine& options, std::string& error);

    Engine& GetEngine() { return *_engine; }
    const CommandLine& Options() const { return _options; }
    /// Requests the main scene (it appears in the next frame).
    void Start();

private:
    explicit GameSession(const CommandLine& options) : _options(options) {}

    CommandLine _options;
    std::unique_ptr<Engine> _engine;
};

}  // namespace sleigh

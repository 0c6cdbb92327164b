#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"
#include "replay/InputRecording.h"

namespace sleigh {

/// One run of the game: an engine with the game's components registered, the build list read and
/// every scene of it validated, ready to start the main scene.
///
/// A replay (--replay) takes the seed, the mode and the level budget from its recording, and plays in a
/// data folder of its own that starts with the recorded preferences, so it never touches saved progress:
/// a fresh temporary one removed at the end, or the empty folder --data-dir names.
class GameSession {
public:
    /// Null with a one-line `error` when the content folder is missing or any content file is broken, or
    /// when the recording to replay cannot be read, was made by another version or on other content.
    static std::unique_ptr<GameSession> Create(const CommandLine& options, std::string& error);
    ~GameSession();

    Engine& GetEngine() { return *_engine; }
    const CommandLine& Options() const { return _options; }
    /// The recording being replayed, or null.
    const InputRecording* Replay() const { return _replay ? &*_replay : nullptr; }
    /// Requests the main scene (it appears in the next frame).
    void Start();

private:
    explicit GameSession(const CommandLine& options) : _options(options) {}
    /// Reads the recording and takes the run's options from it.
    bool LoadReplay(std::string& error);
    /// The replay's data folder: `_options.dataDir` if empty, else a new temporary one.
    bool PrepareReplayDataDir(std::string& error);
    bool CheckReplayContent(std::string& error) const;
    void StartFromRecordedPreferences();

    CommandLine _options;
    std::optional<InputRecording> _replay;
    std::filesystem::path _temporaryDataDir;  ///< removed with the session
    std::unique_ptr<Engine> _engine;
};

}  // namespace sleigh

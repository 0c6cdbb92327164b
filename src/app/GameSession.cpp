/*
 * Builds a run of the game step by step and stops at the first problem with a one-line error.
 * Create checks the folders, lets a replay overwrite the options, and only then sets up the
 * engine, the daily course and the validated build list. Recorded preferences go in last, before
 * Start asks for the first scene. The session owns the engine and, for some replays, a temporary
 * data folder that must outlive it.
 */
#include "app/GameSession.h"

#include <cstdlib>
#include <filesystem>

#include "app/ContentCheck.h"
#include "app/DailyCourseMaker.h"
#include "game/GameTypes.h"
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
    // Found out now, not when a long run ends and its recording cannot be written.
    const auto recordFolder = std::filesystem::absolute(options.record, ec).parent_path();
    // The path is made absolute first, so a bare file name such as run.rec is checked against the
    // current folder instead of an empty parent.
    if (!options.record.empty() && !std::filesystem::is_directory(recordFolder, ec)) {
        error = "--record: folder " + recordFolder.string() + " not found";
        return nullptr;
    }
    std::unique_ptr<GameSession> session(new GameSession(options));
    // Has to come before the engine's configuration is filled in: both calls change the session's
    // own options, from which the seed, the mode and the data folder are then read. If the second
    // fails, the session's destructor still runs.
    if (!options.replay.empty() && !(session->LoadReplay(error) && session->PrepareReplayDataDir(error)))
        return nullptr;
    // The session's copy, not `options`: after a replay is loaded the two differ.
    const CommandLine& run = session->_options;
    config.dataDir = run.dataDir.empty() ? DefaultDataDir() : run.dataDir;
    config.seed = run.seed;
    config.testMode = run.testMode;
    if (options.threads) config.threads = *options.threads;

    session->_engine = std::make_unique<Engine>(config);
    Engine& engine = *session->_engine;
    // Waits for the engine because the content folder to identify is taken from its configuration.
    if (session->_replay && !session->CheckReplayContent(error)) return nullptr;
    RegisterGameTypes(engine.Registry());
    // A replay takes the day its run took as today.
    const std::string today = !run.daily.empty() ? run.daily
                              : session->_replay ? session->_replay->today
                                                 : "";
    // A day named by --daily, or by the recording of such a run, goes before the recorded today,
    // and only it makes the run start on the daily course.
    engine.AddSystem(std::make_unique<DailyCourseMaker>(engine.Config().contentDir, engine.Config().dataDir,
                                                        DailyDate::Parse(today), !run.daily.empty()));
    // The level counter as the menu shows it counts from 1; the stored one from 0.
    if (options.startLevel) engine.Prefs().Overlay("Level", *options.startLevel - 1);
    // Reading and checking the content report trouble by throwing; caught here, it becomes the
    // error text, so callers need only test for null.
    try {
        engine.SetBuildList(engine.Content().ReadBuildList());
        ContentCheck(engine.Config().contentDir, engine.Config().dataDir)
            .Run(engine.Content(), engine.BuildList());
    } catch (const std::exception& e) {
        // Content errors name the file, the object and the field; any other error is reported too.
        error = e.what();
        return nullptr;
    }
    // Done before any scene is requested, so the first one already finds the recorded progress.
    if (session->_replay) session->StartFromRecordedPreferences();
    return session;
}

GameSession::~GameSession() {
    _engine.reset();  // it keeps files open in the data folder
    std::error_code ignored;
    // Set only for a folder that PrepareReplayDataDir made itself, so a folder named with
    // --data-dir is never removed.
    if (!_temporaryDataDir.empty()) std::filesystem::remove_all(_temporaryDataDir, ignored);
}

bool GameSession::LoadReplay(std::string& error) {
    _replay = InputRecording::Load(_options.replay, error);
    if (!_replay) return false;
    // The version must match exactly, since a replay feeds back inputs and relies on the game
    // answering them the same way.
    if (_replay->game != GameVersion()) {
        error = "recording " + _options.replay + " was made by sleighride " + _replay->game + "; this is " +
                std::string(GameVersion()) + ", which may play it differently";
        return false;
    }
    // From here the recording overrides the command line. The frame budget and autoplay are
    // cleared so that neither has a say in the replay.
    _options.seed = _replay->seed;
    _options.testMode = _replay->testMode;
    _options.levels = _replay->levels;
    _options.frames.reset();
    _options.autoplay = false;
    _options.bot = _replay->bot;  // named in the report as in the recorded run's
    _options.daily = _replay->daily;
    return true;
}

bool GameSession::PrepareReplayDataDir(std::string& error) {
    std::error_code ec;
    if (!_options.dataDir.empty()) {
        // A folder that does not exist yet is accepted as well; only one with something in it is
        // refused.
        if (std::filesystem::exists(_options.dataDir, ec) &&
            !std::filesystem::is_empty(_options.dataDir, ec)) {
            error = "--replay plays from the recorded progress and needs an empty data folder; " +
                    _options.dataDir + " is not empty";
            return false;
        }
        return true;
    }
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "sleighride-replay-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards `pattern`
    // holds the real folder's path.
    if (ec || !::mkdtemp(pattern.data())) {
        error = "no temporary data folder can be made for the replay";
        return false;
    }
    _temporaryDataDir = pattern;
    _options.dataDir = pattern;
    return true;
}

bool GameSession::CheckReplayContent(std::string& error) const {
    const std::string here = ContentIdentity(_engine->Config().contentDir);
    if (here == _replay->content) return true;
    error = "recording " + _options.replay + " was made on other content (" + _replay->content + "; " +
            _engine->Config().contentDir.string() + " is " + here +
            "): give the content it was made on with --content";
    return false;
}

void GameSession::StartFromRecordedPreferences() {
    Preferences& prefs = _engine->Prefs();
    // Everything goes first, so that a key missing from the recording is also missing in the
    // replay instead of keeping some other value.
    prefs.DeleteAll();
    for (const auto& [key, value] : _replay->preferences) prefs.SetInt(key, value);
}

// The scene is asked for by its index, so the build list set in Create must be in place.
void GameSession::Start() { _engine->LoadScene(0, LoadMode::Single); }

}  // namespace sleigh

#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "app/GameSession.h"
#include "backends/headless/ScriptedInput.h"
#include "platform/core/Preferences.h"

namespace sleigh::testing {

/// The shipped game started headless in a fresh data folder on a screen of `width` x `height`, with
/// `levelsWon` levels stored as won, its first ten frames run: the pages as a player first sees them.
/// `input` drives it from there; the folder is removed when it goes.
struct ScreenGame {
    ScreenGame(const std::string& folder, int width, int height, int levelsWon = 0)
        : dataDir(TempPath(folder)) {
        RemoveTree(dataDir);
        if (levelsWon > 0) {
            std::filesystem::create_directories(dataDir);
            Preferences prefs(dataDir / "prefs.json");
            prefs.SetInt("Level", levelsWon);
            prefs.Flush();
        }
        CommandLine options;
        options.dataDir = dataDir.string();
        session = GameSession::Create(options, error);
        if (!session) return;
        input.SetScreen(width, height, false);
        engine().SetInputSource(&input);
        session->Start();
        engine().RunFrames(10);
    }
    ~ScreenGame() {
        if (session) engine().SetInputSource(nullptr);
        session.reset();
        RemoveTree(dataDir);
    }
    ScreenGame(const ScreenGame&) = delete;
    ScreenGame& operator=(const ScreenGame&) = delete;

    Engine& engine() { return session->GetEngine(); }

    std::filesystem::path dataDir;
    ScriptedInput input;
    std::string error;                     ///< why the session could not be made
    std::unique_ptr<GameSession> session;  ///< null when it could not be made
};

}  // namespace sleigh::testing

#include "core/PlaytimeController.h"

#include "core/DailyCourse.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "feedback/VibrationManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "services/AnalyticsManager.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/UiWindow.h"
#include "ui/VictoryScreen.h"

namespace sleigh {

namespace {
constexpr int kTargetFrameRate = 60;
}

Ref<PlaytimeController> PlaytimeController::instance;

void PlaytimeController::Created() {
    instance = this;
    std::vector<UiWindow*> windows;
    // Searching from the root also finds windows that are siblings of this object, not just those
    // below it.
    Node().Root().Owner().GetComponentsInChildren(windows, true);
    allScreens.assign(windows.begin(), windows.end());
}

void PlaytimeController::FirstFrame() {
    UiWindow::Show<MenuScreen>();
    Time::SetTargetFrameRate(kTargetFrameRate);
}

void PlaytimeController::StartGame() {
    GameManager::Instance().currentGameState = GameManager::GameState::INGAME;
    // The number counts from 0: the first level is reported as 0, though GetLevelText shows it as
    // 1.
    AnalyticsManager::Instance().RegisterStart(LevelManager::Instance().Level());
    UiWindow::Show<InGameScreen>();
}

void PlaytimeController::Fail() {
    GameManager& game = GameManager::Instance();
    // A won level stays won when the ball rolls on into a fail volume, and a level is lost once.
    if (game.currentGameState == GameManager::GameState::VICTORY ||
        game.currentGameState == GameManager::GameState::FAILED)
        return;
    // Set ahead of the calls below, so a Fail or Victory made from within them stops at the guard.
    game.currentGameState = GameManager::GameState::FAILED;
    AnalyticsManager::Instance().RegisterFail(LevelManager::Instance().Level());
    VibrationManager::Instance().Fail();
    UiWindow::Show<FailedScreen>();
}

void PlaytimeController::Victory() {
    GameManager& game = GameManager::Instance();
    // A level is won once: a second finish entry neither advances nor reports again. And a lost level
    // stays lost when the fallen ball still reaches the finish.
    if (game.currentGameState == GameManager::GameState::VICTORY ||
        game.currentGameState == GameManager::GameState::FAILED)
        return;
    game.currentGameState = GameManager::GameState::VICTORY;
    LevelManager& levels = LevelManager::Instance();
    AnalyticsManager::Instance().RegisterCompletion(levels.Level());
    // The daily course is played beside the levels: winning it pays, it moves no level on.
    if (DailyCourse::InPlay())
        DailyCourse::instance->Drop();
    else
        levels.NextLevel();
    VibrationManager::Instance().Victory();
    UiWindow::Show<VictoryScreen>();
}

void PlaytimeController::LoadMenuWindow() {
    GameManager::Instance().currentGameState = GameManager::GameState::MENU;
    UiWindow::Show<MenuScreen>();
}

// The erased keys include "Level", under which LevelManager stores the player's progress.
void PlaytimeController::DeletePrefs() { Engine::Current().Prefs().DeleteAll(); }

void PlaytimeController::Describe(TypeBuilder& t) {
    t.Operation("StartGame", &PlaytimeController::StartGame)
        .Operation("Fail", &PlaytimeController::Fail)
        .Operation("Victory", &PlaytimeController::Victory)
        .Operation("LoadMenuWindow", &PlaytimeController::LoadMenuWindow)
        .Operation("DeletePrefs", &PlaytimeController::DeletePrefs);
}

}  // namespace sleigh

/*
 * Moves a run between playing, paused and counting in. Pause stops game time, Resume only starts
 * the countdown, and EveryFrame runs that down until EndCountIn lets time go on. Restart leaves
 * the paused state directly, asks for the scene again and leaves a frame counter behind, which
 * EveryFrame uses to start the new run.
 */
#include "ui/GamePause.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "core/SceneController.h"
#include "feedback/TimeManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Time.h"
#include "platform/ui/TextLabel.h"
#include "services/AnalyticsManager.h"
#include "ui/InGameScreen.h"
#include "ui/PauseScreen.h"

namespace sleigh {

namespace {
/// Frames between a restart's reload request and the start of the run: the old level's scene goes and
/// the new one's objects are live by then.
constexpr int kRestartStartFrames = 3;
}  // namespace

Ref<GamePause> GamePause::instance;

void GamePause::Created() { instance = this; }

bool GamePause::InRun() {
    const PlaytimeController* flow = PlaytimeController::instance.Get();
    if (!flow || GameManager::Instance().currentGameState != GameManager::GameState::INGAME) return false;
    return ComponentType::Is<InGameScreen>(flow->currentScreen.Get());
}

void GamePause::EveryFrame() {
    // The counter stops at 0, so StartGame is called once per restart, on the third pass here
    // after it.
    if (_startInFrames > 0 && --_startInFrames == 0) PlaytimeController::instance->StartGame();
    // A count-in is interrupted too: hiding the game then returns it to PAUSED, and the next
    // Resume counts from the full time.
    if (pauseWhenHidden && _state != PauseState::PAUSED && TimeManager::GameHidden()) Pause();
    if (_state != PauseState::COUNTING_IN) return;
    // Game time is still stopped during the count-in, so only unscaled time can bring it to its
    // end.
    _countLeft -= Time::UnscaledDeltaTime();
    if (_countLeft <= 0.0f) {
        EndCountIn();
        return;
    }
    // Rounding up shows 3 while 2.4 seconds are left and never shows 0; the label is written only
    // when the number changes.
    const std::string shown = std::to_string(static_cast<int>(std::ceil(_countLeft)));
    if (TextLabel* label = countText.Get(); label && label->text != shown) label->SetText(shown);
}

void GamePause::Pause() {
    // A pending restart refuses a pause, so the new run's start cannot fall into a paused game.
    if (_state == PauseState::PAUSED || _startInFrames > 0 || !InRun()) return;
    TimeManager::Pause();
    ShowCount(false);
    _state = PauseState::PAUSED;
    if (PauseScreen* shown = page.Get()) shown->Show();
}

void GamePause::Resume() {
    if (_state != PauseState::PAUSED) return;
    _state = PauseState::COUNTING_IN;
    _countLeft = countInSeconds;
    if (PauseScreen* shown = page.Get()) shown->Hide();
    // With no count-in set, play goes on within this call and the count label is never switched
    // on.
    if (countInSeconds <= 0.0f) {
        EndCountIn();
        return;
    }
    ShowCount(true);
}

void GamePause::EndCountIn() {
    ShowCount(false);
    _state = PauseState::PLAYING;
    TimeManager::Unpause();
}

void GamePause::Restart() {
    if (_state != PauseState::PAUSED || !InRun()) return;
    // The attempt ends unfinished: analytics hears it as a lost one, so every start has its end and
    // the level's funnel counts the restart as the failed try it was.
    AnalyticsManager::Instance().RegisterFail(LevelManager::Instance().Level());
    // Puts the state back to PLAYING and lets time run, which the restarted run needs as no Resume
    // follows.
    EndCountIn();
    if (PauseScreen* shown = page.Get()) shown->Hide();
    if (TimeManager* effects = TimeManager::Instance().Get()) effects->StopAllSequences();
    TimeManager::ResetTime();
    // InRun is false while the state is MENU, so Pause and Restart do nothing then.
    GameManager::Instance().currentGameState = GameManager::GameState::MENU;
    SceneController::instance->LoadScene();
    _startInFrames = kRestartStartFrames;
}

void GamePause::ShowCount(bool shown) {
    TextLabel* label = countText.Get();
    if (!label) return;
    if (shown) label->SetText(std::to_string(static_cast<int>(std::ceil(_countLeft))));
    label->Owner().SetActive(shown);
}

void GamePause::Describe(TypeBuilder& t) {
    t.Field("countInSeconds", &GamePause::countInSeconds)
        .Field("pauseWhenHidden", &GamePause::pauseWhenHidden)
        .Field("page", &GamePause::page)
        .Field("countText", &GamePause::countText)
        .Operation("Pause", &GamePause::Pause)
        .Operation("Resume", &GamePause::Resume)
        .Operation("Restart", &GamePause::Restart);
}

}  // namespace sleigh

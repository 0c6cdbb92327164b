#include "ui/MenuScreen.h"

#include "core/DailyCourse.h"
#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "core/SceneController.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Time.h"
#include "platform/ui/TextLabel.h"
#include "ui/SettingsWidget.h"
#include "ui/UIHelper.h"

namespace sleigh {

Ref<MenuScreen> MenuScreen::instance;

void MenuScreen::Created() { instance = this; }

void MenuScreen::Show() {
    UiWindow::Show();
    if (!levelLabel) throw NullReference(LogName() + ": levelLabel is empty");
    levelLabel->SetText(DailyCourse::Chosen() ? DailyCourse::Title()
                                              : "LEVEL " + LevelManager::Instance().GetLevelText());
    SceneController::instance->LoadScene();
}

void MenuScreen::EveryFrame() {
    UiWindow::EveryFrame();
    // Only while shown: a menu fading out after a start must not start the run again.
    if (hide || !StartRequested()) return;
    const long frame = Time::FrameCount();
    if (frame == _lastStartFrame) return;
    _lastStartFrame = frame;
    // A player who opened the settings and taps beside them is done with them, not asking to play.
    if (SettingsWidget::CloseOpenPanels()) return;
    // With no level behind the menu a tap tries its scene again instead of starting a run on nothing.
    if (SceneController::instance.Alive() && SceneController::instance->LevelMissing())
        SceneController::instance->LoadScene();
    else
        StartGame();
}

bool MenuScreen::StartRequested() const {
    const InputSnapshot& input = Engine::Current().input;
    // The interface test applies to key and tap presses alone; a positive axis starts the run
    // wherever the pointer is.
    const bool tapOutsideControls = input.anyKeyDown && !UIHelper::IsOverUI();
    return tapOutsideControls || input.verticalAxis > 0.0f;
}

void MenuScreen::StartGame() { PlaytimeController::instance->StartGame(); }

void MenuScreen::Describe(TypeBuilder& t) {
    UiWindow::Describe(t);
    t.Field("levelLabel", &MenuScreen::levelLabel).Operation("StartGame", &MenuScreen::StartGame);
}

}  // namespace sleigh

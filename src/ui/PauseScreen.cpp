/*
 * Drives the pause page. Its buttons hand their work to the pause controller, the sound and
 * vibration managers and the best runs, and the labels are then rewritten from those owners, so
 * the page keeps no copy of a setting. Opening the settings hides the page and raises a flag; the
 * popup's close event leads back here, lowers the flag and shows the page again.
 */
#include "ui/PauseScreen.h"

#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/ui/TextLabel.h"
#include "progress/BestRuns.h"
#include "ui/GamePause.h"
#include "ui/SettingsPopup.h"

namespace sleigh {

Ref<PauseScreen> PauseScreen::instance;

void PauseScreen::Created() { instance = this; }

void PauseScreen::Show() {
    UiWindow::Show();
    RefreshSwitches();
}

void PauseScreen::Resume() {
    if (GamePause* pause = GamePause::instance.Get()) pause->Resume();
}

void PauseScreen::Restart() {
    if (GamePause* pause = GamePause::instance.Get()) pause->Restart();
}

void PauseScreen::ToggleSound() {
    SoundManager::Instance().ToggleSound();
    RefreshSwitches();
}

void PauseScreen::ToggleVibration() {
    VibrationManager::Instance().ToggleVibration();
    RefreshSwitches();
}

void PauseScreen::ToggleGhosts() {
    if (BestRuns* best = BestRuns::instance.Get()) best->ToggleGhosts();
    RefreshSwitches();
}

void PauseScreen::OpenSettings() {
    UiPopup* settings = SettingsPopup::instance.Get();
    // Leave before Hide when there is no popup: no close event would come to bring the page back.
    if (!settings) return;
    // Registered once: a second registration of the same pair is ignored.
    settings->onClose.Register(this, &PauseScreen::BackFromSettings, "PauseScreen.BackFromSettings");
    settings->AddPopup();
    _awaitingSettings = true;
    Hide();
}

void PauseScreen::BackFromSettings() {
    // The registration outlives the first use, so a close of settings opened from elsewhere
    // arrives here too and must not bring up the page.
    if (!_awaitingSettings) return;
    _awaitingSettings = false;
    // The game may have left the paused state while the popup was up, and the page belongs over a
    // paused game only.
    const GamePause* pause = GamePause::instance.Get();
    if (pause && pause->State() == GamePause::PauseState::PAUSED) Show();
}

void PauseScreen::RefreshSwitches() {
    if (TextLabel* label = soundLabel.Get())
        label->SetText(SoundManager::Instance().UseSound() ? "SOUND ON" : "SOUND OFF");
    if (TextLabel* label = vibrationLabel.Get())
        label->SetText(VibrationManager::Instance().useVibration ? "VIBRATION ON" : "VIBRATION OFF");
    if (TextLabel* label = ghostLabel.Get())
        label->SetText(BestRuns::GhostsOn() ? "GHOSTS ON" : "GHOSTS OFF");
}

void PauseScreen::Describe(TypeBuilder& t) {
    UiWindow::Describe(t);
    t.Field("soundLabel", &PauseScreen::soundLabel)
        .Field("vibrationLabel", &PauseScreen::vibrationLabel)
        .Field("ghostLabel", &PauseScreen::ghostLabel)
        .Operation("Resume", &PauseScreen::Resume)
        .Operation("Restart", &PauseScreen::Restart)
        .Operation("ToggleSound", &PauseScreen::ToggleSound)
        .Operation("ToggleVibration", &PauseScreen::ToggleVibration)
        .Operation("ToggleGhosts", &PauseScreen::ToggleGhosts)
        .Operation("OpenSettings", &PauseScreen::OpenSettings)
        .Operation("RefreshSwitches", &PauseScreen::RefreshSwitches);
}

}  // namespace sleigh

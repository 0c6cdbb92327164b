/*
 * Runs a settings panel inside a scene, with `open` as its state and ToggleSettings as the one
 * method here that changes it. The haptics and sound values live in their managers; a toggle
 * changes the value there and then picks the sprite from what the manager reports.
 */
#include "ui/SettingsWidget.h"

#include <vector>

#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/Image.h"

namespace sleigh {

void SettingsWidget::ToggleSettings() {
    if (open) {
        Close();
    } else {
        // The settings popup and the pause page change the same values, so the icons are read
        // again at each opening.
        Open();
        SetupVibrationIcon();
        SetupSoundIcon();
    }
    // Flipped last because the branch above needs the old value. It changes at once, without
    // waiting for the animation, so a second call during the movement turns it round.
    open = !open;
}

void SettingsWidget::ToggleVibration() {
    VibrationManager::Instance().ToggleVibration();
    SetupVibrationIcon();
}

void SettingsWidget::SetupVibrationIcon() {
    vibrationIcon->sprite = VibrationManager::Instance().useVibration ? vibrationOn : vibrationOff;
}

void SettingsWidget::ToggleSound() {
    SoundManager::Instance().ToggleSound();
    SetupSoundIcon();
}

void SettingsWidget::SetupSoundIcon() {
    if (Image* icon = soundIcon.Get())
        icon->sprite = SoundManager::Instance().UseSound() ? soundOn : soundOff;
}

bool SettingsWidget::CloseOpenPanels() {
    std::vector<SettingsWidget*> widgets;
    Engine::Current().FindAll(widgets, false);
    bool closed = false;
    for (SettingsWidget* widget : widgets) {
        // Toggling a shut panel would open it, so only open ones are toggled; with none open the
        // result is false and the menu goes on with the tap.
        if (!widget->open) continue;
        widget->ToggleSettings();
        closed = true;
    }
    return closed;
}

void SettingsWidget::Open() { tweenAnimator->Play(); }

void SettingsWidget::Close() { tweenAnimator->Rewind(); }

void SettingsWidget::Describe(TypeBuilder& t) {
    t.Field("open", &SettingsWidget::open)
        .Field("vibrationOn", &SettingsWidget::vibrationOn)
        .Field("vibrationOff", &SettingsWidget::vibrationOff)
        .Field("tweenAnimator", &SettingsWidget::tweenAnimator)
        .Field("vibrationIcon", &SettingsWidget::vibrationIcon)
        .Field("soundOn", &SettingsWidget::soundOn)
        .Field("soundOff", &SettingsWidget::soundOff)
        .Field("soundIcon", &SettingsWidget::soundIcon)
        .Operation("ToggleSettings", &SettingsWidget::ToggleSettings)
        .Operation("ToggleVibration", &SettingsWidget::ToggleVibration)
        .Operation("SetupVibrationIcon", &SettingsWidget::SetupVibrationIcon)
        .Operation("ToggleSound", &SettingsWidget::ToggleSound)
        .Operation("SetupSoundIcon", &SettingsWidget::SetupSoundIcon);
}

}  // namespace sleigh

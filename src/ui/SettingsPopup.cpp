/*
 * Lets the player switch haptics and sound from a popup. The two feedback managers hold the
 * settings; the popup keeps no copy and picks each sprite by asking them, on Show and after each
 * toggle.
 */
#include "ui/SettingsPopup.h"

#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace sleigh {

Ref<UiPopup> SettingsPopup::instance;

void SettingsPopup::Created() { instance = this; }

void SettingsPopup::Show() {
    UiPopup::Show();
    // Read again on every Show, because the settings may have been changed elsewhere, for instance
    // by SettingsWidget.
    SetupVibrationIcon();
    SetupSoundIcon();
}

void SettingsPopup::SetupVibrationIcon() {
    // Unlike the sound icon, this one is used without a check, so it must be assigned.
    vibrationIcon->sprite = VibrationManager::Instance().useVibration ? vibrationOn : vibrationOff;
}

void SettingsPopup::ToggleVibration() {
    VibrationManager::Instance().ToggleVibration();
    // Comes after the flip, since the sprite is chosen from the manager's new value.
    SetupVibrationIcon();
}

void SettingsPopup::SetupSoundIcon() {
    // A dialog without a sound icon skips the sprite, while ToggleSound still changes the setting.
    if (Image* icon = soundIcon.Get())
        icon->sprite = SoundManager::Instance().UseSound() ? soundOn : soundOff;
}

void SettingsPopup::ToggleSound() {
    SoundManager::Instance().ToggleSound();
    SetupSoundIcon();
}

void SettingsPopup::AddPopupToQueue() { AddPopup(); }

void SettingsPopup::Describe(TypeBuilder& t) {
    UiPopup::Describe(t);
    t.Field("vibrationIcon", &SettingsPopup::vibrationIcon)
        .Field("vibrationOn", &SettingsPopup::vibrationOn)
        .Field("vibrationOff", &SettingsPopup::vibrationOff)
        .Field("soundIcon", &SettingsPopup::soundIcon)
        .Field("soundOn", &SettingsPopup::soundOn)
        .Field("soundOff", &SettingsPopup::soundOff)
        .Operation("SetupVibrationIcon", &SettingsPopup::SetupVibrationIcon)
        .Operation("ToggleVibration", &SettingsPopup::ToggleVibration)
        .Operation("SetupSoundIcon", &SettingsPopup::SetupSoundIcon)
        .Operation("ToggleSound", &SettingsPopup::ToggleSound)
        .Operation("AddPopupToQueue", &SettingsPopup::AddPopupToQueue);
}

}  // namespace sleigh

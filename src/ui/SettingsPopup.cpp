#include "ui/SettingsPopup.h"

#include "feedback/VibrationManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace sleigh {

Ref<UiPopup> SettingsPopup::instance;

void SettingsPopup::Created() {
    instance = this;
}

void SettingsPopup::Show() {
    UiPopup::Show();
    SetupVibrationIcon();
}

void SettingsPopup::SetupVibrationIcon() {
    vibrationIcon->sprite = VibrationManager::Instance().useVibration ? vibrationOn : vibrationOff;
}

void SettingsPopup::ToggleVibration() {
    VibrationManager::Instance().ToggleVibration();
    SetupVibrationIcon();
}

void SettingsPopup::AddPopupToQueue() {
    AddPopup();
}

void SettingsPopup::Describe(TypeBuilder& t) {
    UiPopup::Describe(t);
    t.Field("vibrationIcon", &SettingsPopup::vibrationIcon)
        .Field("vibrationOn", &SettingsPopup::vibrationOn)
        .Field("vibrationOff", &SettingsPopup::vibrationOff)
        .Operation("SetupVibrationIcon", &SettingsPopup::SetupVibrationIcon)
        .Operation("ToggleVibration", &SettingsPopup::ToggleVibration)
        .Operation("AddPopupToQueue", &SettingsPopup::AddPopupToQueue);
}

}  // namespace sleigh

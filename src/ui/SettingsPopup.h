#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "ui/UiPopup.h"

namespace sleigh {

class Image;
class TypeBuilder;

/// The settings dialog: switches haptics and sound on and off and shows the matching icons.
class SettingsPopup : public UiPopup {
public:
    static Ref<UiPopup> instance;  ///< the live settings popup, set in Created
    Ref<Image> vibrationIcon;      ///< the icon showing the haptics setting
    std::string vibrationOn;       ///< sprite while haptics are on
    std::string vibrationOff;      ///< sprite while haptics are off
    Ref<Image> soundIcon;          ///< the icon showing the sound switch (none: the dialog has no switch)
    std::string soundOn;           ///< sprite while sound is on
    std::string soundOff;          ///< sprite while sound is off

    void Created() override;
    /// Base Show, then the icons for the current settings.
    void Show() override;
    void SetupVibrationIcon();
    /// Flips the haptics setting, then refreshes the icon.
    void ToggleVibration();
    void SetupSoundIcon();
    /// Flips the sound switch (stored at once), then refreshes its icon.
    void ToggleSound();
    /// Puts this popup into the manager's queue (for the control that opens the settings).
    void AddPopupToQueue();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

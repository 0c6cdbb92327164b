#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "ui/UiPopup.h"

namespace sleigh {

class Image;
class TypeBuilder;

/// The settings dialog: switches haptics on and off and shows the matching icon.
class SettingsPopup : public UiPopup {
public:
    static Ref<UiPopup> instance;  ///< the live settings popup, set in Created
    Ref<Image> vibrationIcon;      ///< the icon showing the haptics setting
    std::string vibrationOn;       ///< sprite while haptics are on
    std::string vibrationOff;      ///< sprite while haptics are off

    void Created() override;
    /// Base Show, then the icon for the current setting.
    void Show() override;
    void SetupVibrationIcon();
    /// Flips the haptics setting, then refreshes the icon.
    void ToggleVibration();
    /// Puts this popup into the manager's queue (for the control that opens the settings).
    void AddPopupToQueue();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

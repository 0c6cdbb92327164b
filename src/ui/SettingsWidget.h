#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class Image;
class TweenPlayer;
class TypeBuilder;

/// A settings panel that opens and shuts with an authored animation and switches haptics.
class SettingsWidget : public Behaviour {
public:
    bool open = false;               ///< whether the panel is open
    std::string vibrationOn;         ///< sprite while haptics are on
    std::string vibrationOff;        ///< sprite while haptics are off
    Ref<TweenPlayer> tweenAnimator;  ///< the open/close animation of the panel
    Ref<Image> vibrationIcon;        ///< the icon showing the haptics setting

    /// Closes (animation backwards) or opens (animation forwards, icon refreshed), then flips `open`.
    void ToggleSettings();
    /// Flips the haptics setting, then refreshes the icon.
    void ToggleVibration();
    void SetupVibrationIcon();

    static void Describe(TypeBuilder& t);

private:
    void Open();
    void Close();
};

}  // namespace sleigh

#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class Image;
class TweenPlayer;
class TypeBuilder;

/// A settings panel that opens and shuts with an authored animation and switches haptics and sound.
class SettingsWidget : public Behaviour {
public:
    bool open = false;               ///< whether the panel is open
    std::string vibrationOn;         ///< sprite while haptics are on
    std::string vibrationOff;        ///< sprite while haptics are off
    Ref<TweenPlayer> tweenAnimator;  ///< the open/close animation of the panel
    Ref<Image> vibrationIcon;        ///< the icon showing the haptics setting
    std::string soundOn;             ///< sprite while sound is on
    std::string soundOff;            ///< sprite while sound is off
    Ref<Image> soundIcon;            ///< the icon showing the sound switch (none: the panel has no switch)

    /// Closes (animation backwards) or opens (animation forwards, icons refreshed), then flips `open`.
    void ToggleSettings();
    /// Flips the haptics setting, then refreshes the icon.
    void ToggleVibration();
    void SetupVibrationIcon();
    /// Flips the sound switch (stored at once), then refreshes its icon.
    void ToggleSound();
    void SetupSoundIcon();
    /// Closes every open settings panel of the loaded scenes; true when there was one. The menu calls it
    /// on a tap outside the controls: that tap puts the panel away instead of starting a run under it.
    static bool CloseOpenPanels();

    static void Describe(TypeBuilder& t);

private:
    void Open();
    void Close();
};

}  // namespace sleigh

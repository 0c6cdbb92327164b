#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "ui/UiWindow.h"

namespace sleigh {

class TextLabel;
class TypeBuilder;

/// The pause page, over the in-game screen (it is not one of the play-time controller's screens): resume,
/// restart the level, the sound, vibration and ghost switches and the settings popup.
class PauseScreen : public UiWindow {
public:
    static Ref<PauseScreen> instance;  ///< the live pause page, set in Created
    Ref<TextLabel> soundLabel;         ///< shows the sound switch
    Ref<TextLabel> vibrationLabel;     ///< shows the vibration switch
    Ref<TextLabel> ghostLabel;         ///< shows the ghosts switch

    void Created() override;
    /// The base Show, then the switches' labels.
    void Show() override;
    void Resume();
    void Restart();
    void ToggleSound();
    void ToggleVibration();
    /// Ghosts of the best runs on or off (from the next attempt; off also takes the present one away).
    void ToggleGhosts();
    /// Queues the settings popup; the page makes way for it and comes back when it closes.
    void OpenSettings();
    /// Writes both switches' states on their labels.
    void RefreshSwitches();

    static void Describe(TypeBuilder& t);

private:
    void BackFromSettings();

    bool _awaitingSettings = false;  ///< the settings popup was opened from this page
};

}  // namespace sleigh

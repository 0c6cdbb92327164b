#pragma once
#include "platform/core/Ref.h"
#include "ui/UiWindow.h"

namespace sleigh {

class TextLabel;
class TypeBuilder;

/// The menu: shows the level, loads the current level's scene behind it, and starts a run on a tap that
/// is not on a control or on a positive "Vertical" axis. Such a tap while the settings panel is open only
/// closes the panel, and while the level's scene is missing only tries to load it again.
class MenuScreen : public UiWindow {
public:
    static Ref<MenuScreen> instance;  ///< the live menu, set in Created
    Ref<TextLabel> levelLabel;        ///< shows "LEVEL " and the level number

    /// Records the menu in `instance` (the base Created does not run).
    void Created() override;
    /// Base Show, then the level label, then the level scene load.
    void Show() override;
    /// Base fade step, then the start checks while the menu is shown.
    void EveryFrame() override;
    /// Starts a run through the play-time controller.
    void StartGame();

    static void Describe(TypeBuilder& t);

private:
    bool StartRequested() const;

    long _lastStartFrame = -1;
};

}  // namespace sleigh

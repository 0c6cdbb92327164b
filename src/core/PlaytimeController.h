#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Ref.h"

namespace sleigh {

class TypeBuilder;
class UiWindow;

/// The orchestrator of play in the main scene: gathers the screens, shows the menu at start and runs
/// the four phase transitions (start, fail, victory, back to menu).
class PlaytimeController : public Behaviour {
public:
    static Ref<PlaytimeController> instance;  ///< set in Created, never cleared
    Ref<UiWindow> currentScreen;              ///< the screen shown last by UiWindow::Show<T>
    std::vector<Ref<UiWindow>> allScreens;    ///< every window under this object's root, gathered once
    CallbackList<UiWindow*> onScreenLoaded;   ///< called by Show<T> with each screen it shows

    /// Records the controller and gathers the screens (inactive ones too), in hierarchy order.
    void Created() override;
    /// Shows the menu and sets the target frame rate to 60.
    void FirstFrame() override;

    void StartGame();
    void Fail();
    /// The one place a win is stored: VICTORY phase, completion report, the level counter advanced and
    /// saved ("Level") unless the daily course was won, success haptic, victory screen. Every way to win ends
    /// here. Does nothing while the phase is already VICTORY or FAILED, so a level is won once per run and a
    /// lost one stays lost.
    void Victory();
    void LoadMenuWindow();
    /// Erases every key of the persistent preferences.
    void DeletePrefs();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

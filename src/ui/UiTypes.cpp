/*
 * Ties the interface's component classes to the names by which the type registry creates them.
 * Content asks the registry for a component by such a string, so changing a name here breaks
 * content that still uses the old spelling. Each string is written out separately from its class,
 * so renaming a class alone leaves content working as long as the string stays.
 */
#include "game/GameTypes.h"
#include "platform/content/TypeBuilder.h"
#include "ui/AlertPopup.h"
#include "ui/FailedScreen.h"
#include "ui/GamePause.h"
#include "ui/InGameScreen.h"
#include "ui/InGameUIChecker.h"
#include "ui/LevelProgressionWidget.h"
#include "ui/MenuScreen.h"
#include "ui/PauseScreen.h"
#include "ui/PopupManager.h"
#include "ui/RewardVideoButton.h"
#include "ui/RewardedVideoPopup.h"
#include "ui/SettingsPopup.h"
#include "ui/SettingsWidget.h"
#include "ui/SwipeDetector.h"
#include "ui/TextColorAnimation.h"
#include "ui/TutorialHand.h"
#include "ui/TutorialHint.h"
#include "ui/TutorialMovement.h"
#include "ui/UiPopup.h"
#include "ui/UiWindow.h"
#include "ui/UpdateUIPosition.h"
#include "ui/VictoryScreen.h"

namespace sleigh {

/// Registers the windows and screens, the popups, the HUD widgets, the tutorial and the swipe detector.
void RegisterUiTypes(TypeRegistry& registry) {
    registry.Add<UiWindow>("UiWindow");
    registry.Add<MenuScreen>("MenuScreen");
    registry.Add<InGameScreen>("InGameScreen");
    // VictoryScreen's Describe calls UiWindow's first, so Hide and CleanTweens are described for
    // it as well.
    registry.Add<VictoryScreen>("VictoryScreen");
    registry.Add<FailedScreen>("FailedScreen");
    registry.Add<InGameUIChecker>("InGameUIChecker");
    registry.Add<LevelProgressionWidget>("LevelProgressionWidget");
    // Registered in its own right besides being a base, so a popup that needs no behaviour of its
    // own can be made by name.
    registry.Add<UiPopup>("UiPopup");
    registry.Add<PopupManager>("PopupManager");
    registry.Add<AlertPopup>("AlertPopup");
    registry.Add<SettingsPopup>("SettingsPopup");
    registry.Add<RewardedVideoPopup>("RewardedVideoPopup");
    registry.Add<SettingsWidget>("SettingsWidget");
    registry.Add<RewardVideoButton>("RewardVideoButton");
    registry.Add<UpdateUIPosition>("UpdateUIPosition");
    registry.Add<TextColorAnimation>("TextColorAnimation");
    registry.Add<TutorialHand>("TutorialHand");
    registry.Add<TutorialHint>("TutorialHint");
    registry.Add<TutorialMovement>("TutorialMovement");
    registry.Add<SwipeDetector>("SwipeDetector");
    registry.Add<PauseScreen>("PauseScreen");
    registry.Add<GamePause>("GamePause");
}

}  // namespace sleigh

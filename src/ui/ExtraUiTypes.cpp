/*
 * Enters the interface's component types in the type registry, pairing each class with a string
 * equal to its class name.
 */
#include "platform/content/TypeBuilder.h"
#include "services/AdManager.h"
#include "ui/AlertPopup.h"
#include "ui/PopupManager.h"
#include "ui/RewardVideoButton.h"
#include "ui/RewardedVideoPopup.h"
#include "ui/SettingsPopup.h"
#include "ui/SettingsWidget.h"
#include "ui/SwipeDetector.h"
#include "ui/TextColorAnimation.h"
#include "ui/TutorialHand.h"
#include "ui/TutorialMovement.h"
#include "ui/UiPopup.h"
#include "ui/UpdateUIPosition.h"

namespace sleigh {

/// Registers the popups, HUD widgets, tutorial, swipe detector and ad manager with the content system.
void RegisterExtraUiTypes(TypeRegistry& registry) {
    // The base popup is a type of its own here. The alert, settings and rewarded-video popups call
    // UiPopup::Describe themselves, so their shared fields do not hang on this entry.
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
    registry.Add<TutorialMovement>("TutorialMovement");
    registry.Add<SwipeDetector>("SwipeDetector");
    // The one entry that is not an interface class; RegisterServicesTypes adds it under the same
    // name.
    registry.Add<AdManager>("AdManager");
}

}  // namespace sleigh

/*
 * Ties its object's active state to the kind of screen the play-time controller reports. Without a
 * controller on the first frame it registers nothing and leaves the object as it is.
 */
#include "ui/InGameUIChecker.h"

#include "core/PlaytimeController.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneObject.h"
#include "ui/InGameScreen.h"

namespace sleigh {

void InGameUIChecker::FirstFrame() {
    PlaytimeController* controller = PlaytimeController::instance.Get();
    if (!controller) return;
    controller->onScreenLoaded.Register(this, &InGameUIChecker::CheckUI, "InGameUIChecker.CheckUI");
    // The callback reports later loads only, so the screen that is already current is checked
    // here.
    CheckUI(controller->currentScreen.Get());
}

void InGameUIChecker::CheckUI(UiWindow* window) {
    Owner().SetActive(dynamic_cast<InGameScreen*>(window) != nullptr);
}

void InGameUIChecker::Destroyed() {
    if (PlaytimeController* controller = PlaytimeController::instance.Get())
        controller->onScreenLoaded.UnregisterAll();
}

void InGameUIChecker::Describe(TypeBuilder&) {}

}  // namespace sleigh

/*
 * Opens and closes full-screen pages and switches between them. A switch walks the play-time
 * controller's screens once, showing the matches and hiding the rest, so
 * PlaytimeController::instance must be set before Show<T> or Get<T> runs.
 */
#include "ui/UiWindow.h"

#include <algorithm>

#include "core/PlaytimeController.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace sleigh {

void UiWindow::Show() {
    // Input returns only if Hide took it; a group that was non-interactable for another reason
    // stays so.
    if (_inputTakenByHide && canvasGroup) canvasGroup->interactable = true;
    _inputTakenByHide = false;
    FadingPage::Show();
}

void UiWindow::Hide() {
    BeginFade();
    // A second Hide finds the group already non-interactable and leaves the flag from the first
    // standing.
    if (canvasGroup && canvasGroup->interactable) {
        canvasGroup->interactable = false;
        _inputTakenByHide = true;
    }
    onHide.Call();
}

void UiWindow::Created() { CleanTweens(); }

void UiWindow::CleanTweens() {
    std::erase_if(tweens, [](const Ref<TweenPlayer>& tween) { return !tween.Alive(); });
}

void UiWindow::ShowWhere(Matcher matches) {
    PlaytimeController& controller = *PlaytimeController::instance;
    const std::vector<Ref<UiWindow>>& screens = controller.allScreens;
    const bool any = std::any_of(screens.begin(), screens.end(), [matches](const Ref<UiWindow>& w) {
        return w.Alive() && matches(*w.Get());
    });
    // Without this check, asking for a class that has no screen would hide every page and show
    // none.
    if (!any) return;
    for (size_t i = 0; i < screens.size(); ++i) {
        UiWindow* window = screens[i].Get();
        if (!window) continue;  // a destroyed screen takes no part in switches
        if (matches(*window)) {
            window->Show();
            // Listeners run before currentScreen changes; with several matches the last in the
            // list ends up current.
            controller.onScreenLoaded.Call(window);
            controller.currentScreen = window;
        } else {
            window->Hide();
        }
    }
}

UiWindow* UiWindow::FindWhere(Matcher matches) {
    for (const Ref<UiWindow>& window : PlaytimeController::instance->allScreens)
        if (window.Alive() && matches(*window.Get())) return window.Get();
    return nullptr;
}

void UiWindow::Describe(TypeBuilder& t) {
    FadingPage::Describe(t);
    t.Operation("Hide", &UiWindow::Hide).Operation("CleanTweens", &UiWindow::CleanTweens);
}

}  // namespace sleigh

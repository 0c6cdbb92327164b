#include "ui/UiWindow.h"

#include <algorithm>

#include "core/PlaytimeController.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/CanvasGroup.h"

namespace sleigh {

namespace {
// Rounding in the summed frame times can leave a few millionths of alpha: that counts as faded.
constexpr float kFadedAlpha = 1e-5f;
}  // namespace

void UiWindow::Hide() {
    hide = true;
    onHide.Call();
}

CanvasGroup& UiWindow::Group() const {
    if (!canvasGroup) throw NullReference(Behaviour::Describe() + ": canvasGroup is empty");
    return *canvasGroup;
}

void UiWindow::Show() {
    Group().alpha = 1.0f;
    hide = false;
    Owner().SetActive(true);
    Play();
    onShow.Call();
}

void UiWindow::EveryFrame() {
    if (!hide) return;
    CanvasGroup& group = Group();
    group.alpha -= Time::UnscaledDeltaTime() * hideSpeed;
    if (group.alpha <= kFadedAlpha) Owner().SetActive(false);
}

void UiWindow::Created() { CleanTweens(); }

void UiWindow::Play() {
    for (const Ref<TweenPlayer>& tween : tweens) {
        tween->PlayAt(0.0f);
        tween->Play();
    }
}

void UiWindow::CleanTweens() {
    std::erase_if(tweens, [](const Ref<TweenPlayer>& tween) { return !tween.Alive(); });
}

void UiWindow::GetTweens() {
    std::vector<TweenPlayer*> found;
    Owner().GetComponentsInChildren(found, false);
    tweens.assign(found.begin(), found.end());
}

void UiWindow::ShowWhere(Matcher matches) {
    PlaytimeController& controller = *PlaytimeController::instance;
    const std::vector<Ref<UiWindow>>& screens = controller.allScreens;
    const bool any = std::any_of(screens.begin(), screens.end(), [matches](const Ref<UiWindow>& w) {
        return w.Alive() && matches(*w.Get());
    });
    if (!any) return;
    for (size_t i = 0; i < screens.size(); ++i) {
        UiWindow* window = screens[i].Get();
        if (!window) continue;  // a destroyed screen takes no part in switches
        if (matches(*window)) {
            window->Show();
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
    t.Field("canvasGroup", &UiWindow::canvasGroup)
        .Field("tweens", &UiWindow::tweens)
        .Field("hide", &UiWindow::hide)
        .Field("hideSpeed", &UiWindow::hideSpeed)
        .Operation("Show", static_cast<void (UiWindow::*)()>(&UiWindow::Show))
        .Operation("Hide", &UiWindow::Hide)
        .Operation("Play", &UiWindow::Play)
        .Operation("CleanTweens", &UiWindow::CleanTweens)
        .Operation("GetTweens", &UiWindow::GetTweens);
}

}  // namespace sleigh

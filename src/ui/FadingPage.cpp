/*
 * Shows a page at full opacity, then fades it out frame by frame once `hide` is set. Show undoes
 * an earlier fade, restarts the tweens and tells the listeners; EveryFrame lowers the alpha until
 * the object can be switched off.
 */
#include "ui/FadingPage.h"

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

CanvasGroup& FadingPage::Group() const {
    if (!canvasGroup) throw NullReference(LogName() + ": canvasGroup is empty");
    return *canvasGroup;
}

void FadingPage::Show() {
    Group().alpha = 1.0f;
    // Cleared before the object is activated, so the fade step cannot go on lowering the alpha
    // just restored.
    hide = false;
    Owner().SetActive(true);
    Play();
    onShow.Call();
}

void FadingPage::EveryFrame() {
    if (!hide) return;
    CanvasGroup& group = Group();
    // Unscaled time keeps the fade running while game time stands still. At speed 10 and 0.016 s
    // frames each step takes 0.16, so a full page is gone on the seventh.
    group.alpha -= Time::UnscaledDeltaTime() * hideSpeed;
    if (group.alpha <= kFadedAlpha) Owner().SetActive(false);
}

void FadingPage::Play() {
    for (const Ref<TweenPlayer>& tween : tweens) {
        tween->PlayAt(0.0f);
        tween->Play();
    }
}

void FadingPage::GetTweens() {
    std::vector<TweenPlayer*> found;
    Owner().GetComponentsInChildren(found, false);
    tweens.assign(found.begin(), found.end());
}

void FadingPage::Describe(TypeBuilder& t) {
    t.Field("canvasGroup", &FadingPage::canvasGroup)
        .Field("tweens", &FadingPage::tweens)
        .Field("hide", &FadingPage::hide)
        .Field("hideSpeed", &FadingPage::hideSpeed)
        .Operation("Show", &FadingPage::Show)
        .Operation("Play", &FadingPage::Play)
        .Operation("GetTweens", &FadingPage::GetTweens);
}

}  // namespace sleigh

#include "ui/UiPopup.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/PopupManager.h"

namespace sleigh {

void UiPopup::Close() {
    hide = true;
    onClose.Call();
}

void UiPopup::Show() {
    canvasGroup->alpha = 1.0f;
    hide = false;
    Owner().SetActive(true);
    Play();
    onShow.Call();
}

void UiPopup::EveryFrame() {
    if (!hide) return;
    CanvasGroup& group = *canvasGroup;
    group.alpha -= Time::UnscaledDeltaTime() * hideSpeed;
    if (group.alpha <= 0.0f) Owner().SetActive(false);
}

void UiPopup::Play() {
    for (const Ref<TweenPlayer>& tween : tweens) {
        tween->PlayAt(0.0f);
        tween->Play();
    }
}

void UiPopup::Rewind() {
    for (const Ref<TweenPlayer>& tween : tweens) tween->Rewind();
}

void UiPopup::GetTweens() {
    std::vector<TweenPlayer*> found;
    Owner().GetComponentsInChildren(found, false);
    tweens.assign(found.begin(), found.end());
}

void UiPopup::AddPopup() {
    PopupManager::instance->AddPopupToQueue(this);
}

void UiPopup::Reset() {
    canvasGroup = GetComponent<CanvasGroup>();
}

void UiPopup::Describe(TypeBuilder& t) {
    t.Field("canvasGroup", &UiPopup::canvasGroup)
        .Field("tweens", &UiPopup::tweens)
        .Field("hide", &UiPopup::hide)
        .Field("hideSpeed", &UiPopup::hideSpeed)
        .Operation("Close", &UiPopup::Close)
        .Operation("Show", &UiPopup::Show)
        .Operation("Play", &UiPopup::Play)
        .Operation("Rewind", &UiPopup::Rewind)
        .Operation("GetTweens", &UiPopup::GetTweens)
        .Operation("AddPopup", &UiPopup::AddPopup)
        .Operation("Reset", &UiPopup::Reset);
}

}  // namespace sleigh

/*
 * Adds closing, and the handing back of input, to the fading page's show and hide cycle.
 */
#include "ui/UiPopup.h"

#include "platform/content/TypeBuilder.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/PopupManager.h"

namespace sleigh {

void UiPopup::Show() {
    // Gives back only what Close took: a group that was non-interactable for another reason stays
    // that way.
    if (_inputTakenByClose && canvasGroup) canvasGroup->interactable = true;
    _inputTakenByClose = false;
    FadingPage::Show();
}

void UiPopup::Close() {
    if (IsClosing()) return;
    BeginFade();
    if (canvasGroup && canvasGroup->interactable) {
        canvasGroup->interactable = false;
        _inputTakenByClose = true;
    }
    // Called last, so a listener finds the popup already closing, and a nested Close returns at
    // once.
    onClose.Call();
}

void UiPopup::Rewind() {
    for (const Ref<TweenPlayer>& tween : tweens) tween->Rewind();
}

void UiPopup::AddPopup() { PopupManager::instance->AddPopupToQueue(this); }

void UiPopup::Reset() { canvasGroup = GetComponent<CanvasGroup>(); }

void UiPopup::Describe(TypeBuilder& t) {
    FadingPage::Describe(t);
    t.Operation("Close", &UiPopup::Close)
        .Operation("Rewind", &UiPopup::Rewind)
        .Operation("AddPopup", &UiPopup::AddPopup)
        .Operation("Reset", &UiPopup::Reset);
}

}  // namespace sleigh

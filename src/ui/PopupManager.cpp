/*
 * Collects the popups below its object and shows queued ones one by one. EveryFrame shows the head
 * of the queue, which stays there until that popup's close reaches OnPopupClose; removing it and
 * clearing `currentPopup` lets the next one through.
 */
#include "ui/PopupManager.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "ui/UiPopup.h"

namespace sleigh {

Ref<PopupManager> PopupManager::instance;

void PopupManager::Created() {
    instance = this;
    std::vector<UiPopup*> found;
    // The `true` takes in popups on inactive objects, which the loop below then activates.
    Owner().GetComponentsInChildren(found, true);
    popups.assign(found.begin(), found.end());
    for (const Ref<UiPopup>& popup : popups) {
        popup->Owner().SetActive(true);
        popup->onClose.Register(this, &PopupManager::OnPopupClose, "PopupManager.OnPopupClose");
    }
}

// Popups queued before this point are not lost: the queue survives, and EveryFrame shows its head.
void PopupManager::FirstFrame() { HideAll(); }

void PopupManager::EveryFrame() {
    if (currentPopup.Alive() || popupQueue.empty()) return;
    ShowPopup(popupQueue.front().Get());
}

void PopupManager::HideAll() {
    for (const Ref<UiPopup>& popup : popups)
        if (popup.Alive()) popup->Owner().SetActive(false);  // a destroyed popup has nothing to hide
    currentPopup.Reset();
}

void PopupManager::AddPopupToQueue(UiPopup* popup) {
    if (!popup) throw NullReference("AddPopupToQueue: no popup");
    popupQueue.emplace_back(popup);
}

void PopupManager::ShowPopup(UiPopup* popup) {
    // Stops a popup that is already current from being shown afresh.
    if (currentPopup == popup) return;
    currentPopup = popup;
    const SceneObject& object = currentPopup->Owner();
    // Goes by object, not by popup, so several popup components on one object are shown together.
    for (const Ref<UiPopup>& candidate : popups)
        if (candidate.Alive() && &candidate->Owner() == &object) candidate->Show();
}

void PopupManager::OnPopupClose() {
    if (popupQueue.empty()) throw IndexOutOfRange("the popup queue is empty");
    // Removes the head without looking at which popup closed, so the closing one must be the head.
    popupQueue.erase(popupQueue.begin());
    // Needed for duplicates as well: with the same popup queued twice, ShowPopup would ignore the
    // second while it was still current.
    currentPopup.Reset();
}

void PopupManager::Describe(TypeBuilder& t) {
    t.Field("popups", &PopupManager::popups)
        .Operation("HideAll", &PopupManager::HideAll)
        .Operation("OnPopupClose", &PopupManager::OnPopupClose);
}

}  // namespace sleigh

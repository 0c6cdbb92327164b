#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class TypeBuilder;
class UiPopup;

/// Shows the popups of its queue one at a time, in the order they were queued. A popup leaves the queue
/// when it reports its close; the next one is shown at the manager's next per-frame hook.
class PopupManager : public Behaviour {
public:
    static Ref<PopupManager> instance;     ///< the live manager, set in Created, never cleared
    std::vector<Ref<UiPopup>> popups;      ///< every popup under this object at creation, in hierarchy order
    Ref<UiPopup> currentPopup;             ///< the popup being shown, or none
    std::vector<Ref<UiPopup>> popupQueue;  ///< pending popups; the head is the one shown while one is

    /// Records the manager, collects the popups, activates each once so that it registers, and listens
    /// to each popup's close.
    void Created() override;
    /// Hides every popup.
    void FirstFrame() override;
    /// Shows the head of the queue when no popup is current.
    void EveryFrame() override;

    /// Switches every popup's object off at once (no fade) and clears `currentPopup`; the queue stays.
    void HideAll();
    /// Appends `popup` to the queue, duplicates included.
    void AddPopupToQueue(UiPopup* popup);
    /// Makes `popup` current and shows every collected popup on the same object.
    void ShowPopup(UiPopup* popup);
    /// A popup closed: drops the head of the queue (IndexOutOfRange when empty), clears `currentPopup`.
    void OnPopupClose();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

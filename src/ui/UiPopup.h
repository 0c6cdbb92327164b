#pragma once
#include "ui/FadingPage.h"

namespace sleigh {

/// Base of every popup: a fading page that the popup manager queues. Close starts the fade-out and tells
/// the manager through onClose, once per display: the manager drops the head of its queue on each report.
class UiPopup : public FadingPage {
public:
    CallbackList<> onClose;  ///< called at the end of every Close that starts a fade-out

    /// Opaque and taking input again, then the page's Show.
    void Show() override;
    /// Starts the fade-out: sets `hide`, takes the controls' input away, then calls onClose. A popup
    /// already closing ignores it (a second tap while it fades).
    virtual void Close();
    /// True from Close until the next Show.
    bool IsClosing() const { return hide; }

    /// Plays every tween backwards to its start.
    void Rewind();
    /// Puts this popup into the popup manager's queue.
    void AddPopup();
    /// Authoring reset: `canvasGroup` = the canvas group on this object.
    void Reset();

    static void Describe(TypeBuilder& t);

private:
    bool _inputTakenByClose = false;  ///< Close made the canvas group non-interactable; Show gives it back
};

}  // namespace sleigh

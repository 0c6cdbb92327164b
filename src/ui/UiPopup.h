#pragma once
#include "ui/FadingPage.h"

namespace sleigh {

/// Base of every popup: a fading page that the popup manager queues. Close starts the fade-out and tells
/// the manager through onClose.
class UiPopup : public FadingPage {
public:
    CallbackList<> onClose;  ///< called at the end of every Close

    /// Starts the fade-out: sets `hide`, then calls onClose.
    virtual void Close();

    /// Plays every tween backwards to its start.
    void Rewind();
    /// Puts this popup into the popup manager's queue.
    void AddPopup();
    /// Authoring reset: `canvasGroup` = the canvas group on this object.
    void Reset();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

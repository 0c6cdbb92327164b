#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Ref.h"

namespace sleigh {

class CanvasGroup;
class TweenPlayer;
class TypeBuilder;

/// Base of every popup. Show makes it opaque at once and restarts its tweens; Close starts a fade-out in
/// real time, after which its object is switched off. The popup manager listens to onClose.
class UiPopup : public Behaviour {
public:
    CallbackList<> onShow;                 ///< called at the end of every Show
    CallbackList<> onClose;                ///< called at the end of every Close
    Ref<CanvasGroup> canvasGroup;          ///< the group whose alpha is faded
    std::vector<Ref<TweenPlayer>> tweens;  ///< entry animations restarted on every Show
    bool hide = false;                     ///< true while fading out or faded out
    float hideSpeed = 10.0f;               ///< alpha units per real second

    /// Starts the fade-out: sets `hide`, then calls onClose.
    virtual void Close();
    /// Alpha 1, `hide` false, object active, tweens restarted, then onShow.
    virtual void Show();
    /// The fade-out step, in unscaled time.
    void EveryFrame() override;

    /// Plays every tween from time 0.
    void Play();
    /// Plays every tween backwards to its start.
    void Rewind();
    /// `tweens` = every TweenPlayer on the active objects of this popup's subtree.
    void GetTweens();
    /// Puts this popup into the popup manager's queue.
    void AddPopup();
    /// Authoring reset: `canvasGroup` = the canvas group on this object.
    void Reset();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

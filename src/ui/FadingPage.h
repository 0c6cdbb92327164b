#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Ref.h"

namespace sleigh {

class CanvasGroup;
class TweenPlayer;
class TypeBuilder;

/// A page of the interface that appears at once and fades out: the common part of screens and popups.
/// Show makes it opaque and restarts its tweens; after BeginFade its canvas group's alpha runs down in real
/// time and the object is switched off once faded.
class FadingPage : public Behaviour {
public:
    CallbackList<> onShow;                 ///< called at the end of every Show
    Ref<CanvasGroup> canvasGroup;          ///< the group whose alpha is faded
    std::vector<Ref<TweenPlayer>> tweens;  ///< entry animations restarted on every Show
    bool hide = false;                     ///< true while fading out or faded out
    float hideSpeed = 10.0f;               ///< alpha units per real second

    /// Alpha 1, `hide` false, object active, tweens restarted, then onShow.
    virtual void Show();
    /// The fade-out step, in unscaled time.
    void EveryFrame() override;

    /// Plays every tween from time 0.
    void Play();
    /// `tweens` = every TweenPlayer on the active objects of this page's subtree.
    void GetTweens();

    /// The fields and operations every page shares.
    static void Describe(TypeBuilder& t);

protected:
    /// Sets `hide`: the fade-out runs from the next frame.
    void BeginFade() { hide = true; }
    /// The canvas group; an empty one fails naming this page.
    CanvasGroup& Group() const;
};

}  // namespace sleigh

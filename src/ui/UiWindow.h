#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Ref.h"

namespace sleigh {

class CanvasGroup;
class TweenPlayer;
class TypeBuilder;

/// One full-screen page of the interface. Show makes it opaque at once and restarts its tweens; Hide
/// starts a fade-out in real time, after which its object is switched off. The static Show<T> switches
/// the interface to the windows of class T among the play-time controller's screens.
class UiWindow : public Behaviour {
public:
    CallbackList<> onShow;                  ///< called at the end of every Show
    CallbackList<> onHide;                  ///< called at the end of every Hide
    Ref<CanvasGroup> canvasGroup;           ///< the group whose alpha is faded
    std::vector<Ref<TweenPlayer>> tweens;   ///< entry animations restarted on every Show
    bool hide = false;                      ///< true while fading out or faded out
    float hideSpeed = 10.0f;                ///< alpha units per real second

    /// Starts the fade-out: sets `hide`, then calls onHide.
    virtual void Hide();
    /// Alpha 1, `hide` false, object active, tweens restarted, then onShow.
    virtual void Show();
    /// The fade-out step, in unscaled time.
    void EveryFrame() override;
    void Created() override;

    /// Plays every tween from time 0.
    void Play();
    /// Drops the empty entries of `tweens`, keeping the order.
    void CleanTweens();
    /// `tweens` = every TweenPlayer on the active objects of this window's subtree.
    void GetTweens();

    /// Shows the windows of class T (or a subclass) and hides every other screen, in one pass over
    /// PlaytimeController::instance->allScreens. Does nothing when no screen matches.
    template <class T>
    static void Show() {
        ShowWhere(&Matches<T>);
    }
    /// The first screen of class T, or null.
    template <class T>
    static T* Get() {
        return static_cast<T*>(FindWhere(&Matches<T>));
    }

    static void Describe(TypeBuilder& t);

private:
    using Matcher = bool (*)(const UiWindow&);
    /// The canvas group; an empty one fails naming this window.
    CanvasGroup& Group() const;
    template <class T>
    static bool Matches(const UiWindow& window) {
        return dynamic_cast<const T*>(&window) != nullptr;
    }
    static void ShowWhere(Matcher matches);
    static UiWindow* FindWhere(Matcher matches);
};

}  // namespace sleigh

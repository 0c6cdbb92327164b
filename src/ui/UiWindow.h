#pragma once
#include "platform/core/ComponentType.h"
#include "ui/FadingPage.h"

namespace sleigh {

/// One full-screen page of the interface: a fading page that Hide fades out. The static Show<T> switches
/// the interface to the windows of class T among the play-time controller's screens.
class UiWindow : public FadingPage {
public:
    CallbackList<> onHide;  ///< called at the end of every Hide

    /// Takes input again, then the page's Show.
    void Show() override;
    /// Starts the fade-out: sets `hide`, takes the controls' input away (a second tap on a fading page
    /// does nothing: a victory's claim pays once), then calls onHide.
    virtual void Hide();
    void Created() override;

    /// Drops the empty entries of `tweens`, keeping the order.
    void CleanTweens();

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
    template <class T>
    static bool Matches(const UiWindow& window) {
        return ComponentType::Is<T>(window);
    }
    static void ShowWhere(Matcher matches);
    static UiWindow* FindWhere(Matcher matches);

    bool _inputTakenByHide = false;  ///< Hide made the canvas group non-interactable; Show gives it back
};

}  // namespace sleigh

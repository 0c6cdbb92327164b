#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"

namespace sleigh {

class TextLabel;
class TweenPlayer;
class TypeBuilder;
class UiWindow;

/// The in-game label that shows the landing grades; the dive-and-fly controller fills and plays it. A grade
/// stays for `showSeconds`, fades out over `fadeSeconds` and is cleared whenever the game switches screens,
/// so none outlasts its level.
class InGameText : public SceneSingleton<InGameText> {
public:
    Ref<TweenPlayer> tween;    ///< the label's pop animation
    Ref<TextLabel> niceText;   ///< the grade text
    float showSeconds = 0.6f;  ///< real seconds a grade is shown at full strength
    float fadeSeconds = 0.4f;  ///< real seconds it then takes to fade out

    /// Clears the label on every screen switch from now on.
    void FirstFrame() override;
    /// The fade, in real time.
    void EveryFrame() override;
    void Destroyed() override;

    /// Shows `grade`: sets the text, pops the tween from its start and starts the fade's clock.
    void Pop(const std::string& grade);
    /// Empties the label at once.
    void Clear();
    /// Whether a grade is on the label now.
    bool Showing() const { return _showing; }

    static void Describe(TypeBuilder& t);

private:
    void OnScreen(UiWindow* window);
    void SetAlpha(float alpha);

    bool _showing = false;
    float _shownFor = 0.0f;
    float _alpha = -1.0f;  ///< the label's authored alpha, once read
};

}  // namespace sleigh

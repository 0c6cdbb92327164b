#pragma once
#include "platform/core/Ref.h"
#include "ui/UiWindow.h"

namespace sleigh {

class TypeBuilder;

/// The victory page: coin reward with the flying-coin feedback, or back to the menu.
class VictoryScreen : public UiWindow {
public:
    Ref<SceneObject> coinWidget;         ///< its local position is where reward coins start
    static Ref<VictoryScreen> instance;  ///< the live victory screen, set in Created

    void Created() override;
    /// The base Show, completed inside the call; an error in it is logged, never raised to the caller.
    void Show() override;
    /// Awards `value` coins flying from the coin widget's local position (a UI position).
    void EarnCoinsFromVictory(int value);
    /// Back to the menu through the play-time controller.
    void NoThanks();
    /// Has no effect.
    void TryGet80Coins() {}

    static void Describe(TypeBuilder& t);

private:
    /// Developer operation: EarnCoinsFromVictory(50).
    void Test() { EarnCoinsFromVictory(50); }
};

}  // namespace sleigh

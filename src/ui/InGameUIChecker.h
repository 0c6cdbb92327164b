#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;
class UiWindow;

/// Keeps its object active only while the in-game screen is the current screen.
class InGameUIChecker : public Behaviour {
public:
    /// Registers CheckUI in the controller's onScreenLoaded and checks the current screen.
    void FirstFrame() override;
    /// Active when `window` is an InGameScreen, inactive otherwise (also for null).
    void CheckUI(UiWindow* window);
    /// Empties the controller's onScreenLoaded (every callback, not only this one).
    void Destroyed() override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

#pragma once
#include "platform/core/Ref.h"
#include "ui/UiWindow.h"

namespace sleigh {

class TextLabel;
class TypeBuilder;

/// The overlay during a run; its Show is the base Show.
class InGameScreen : public UiWindow {
public:
    Ref<TextLabel> levelText;           ///< authored; the screen does not write it
    static Ref<InGameScreen> instance;  ///< the live in-game screen, set in Created

    /// Records the screen in `instance` (the base Created does not run).
    void Created() override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

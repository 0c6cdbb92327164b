#pragma once
#include "platform/core/Ref.h"
#include "ui/UiWindow.h"

namespace sleigh {

class TextLabel;
class TypeBuilder;

/// The overlay during a run.
class InGameScreen : public UiWindow {
public:
    Ref<TextLabel> levelText;           ///< shows "LEVEL " and the number of the level being played
    static Ref<InGameScreen> instance;  ///< the live in-game screen, set in Created

    /// Records the screen in `instance` (the base Created does not run).
    void Created() override;
    /// The base Show, then the level's number on `levelText` (when there is one).
    void Show() override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

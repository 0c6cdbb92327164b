#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "ui/UiWindow.h"

namespace sleigh {

class TextLabel;
class TypeBuilder;

/// The failed page: the base Show, then the sound "Lose". Beside the title it names what lost the level,
/// read from the ball as it fell: a BAD landing that stopped it, or else a fall into a gap.
class FailedScreen : public UiWindow {
public:
    static Ref<FailedScreen> instance;  ///< the live failed screen, set in Created

    Ref<TextLabel> reasonLabel;                  ///< where the reason is written; none writes nothing
    std::string gapText = "FELL INTO A GAP";     ///< the reason after a fall with no BAD landing before
    std::string badLandingText = "BAD LANDING";  ///< the reason when the last graded landing was BAD

    void Created() override;
    void Show() override;
    /// The reason for the ball of the current player now.
    std::string Reason() const;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

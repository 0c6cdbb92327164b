#pragma once
#include "platform/core/Ref.h"
#include "ui/UiWindow.h"

namespace sleigh {

class TypeBuilder;

/// The failed page: the base Show, then the sound "Lose".
class FailedScreen : public UiWindow {
public:
    static Ref<FailedScreen> instance;  ///< the live failed screen, set in Created

    void Created() override;
    void Show() override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

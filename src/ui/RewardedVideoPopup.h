#pragma once
#include "platform/core/Ref.h"
#include "ui/UiPopup.h"

namespace sleigh {

class TypeBuilder;

/// The dialog shown in place of a rewarded video: success grants the pending rewards, fail or close
/// drops them. Reaches the ad manager through its singleton accessor.
class RewardedVideoPopup : public UiPopup {
public:
    static Ref<UiPopup> instance;  ///< the live rewarded-video popup, set in Created

    void Created() override;
    /// Base Close (the manager drops it from the queue), then the ad manager's Fail; nothing while closing.
    void Close() override;
    void Fail();
    /// The ad manager's GetReward, then Close; nothing while closing.
    void Success();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

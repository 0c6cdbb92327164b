#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class Button;
class TypeBuilder;

/// Shows the watch-ad icon while a rewarded video is ready and the loading icon while none is.
class RewardVideoButton : public Behaviour {
public:
    Ref<Button> rewardButton;        ///< the control on this object (set by the authoring reset only)
    Ref<SceneObject> watchAdIcon;    ///< shown while a video is ready
    Ref<SceneObject> loadingAdIcon;  ///< shown while no video is ready

    /// Asks the ad manager each frame and switches the two icons.
    void EveryFrame() override;
    /// Authoring reset: `rewardButton` = the button on this object.
    void Reset();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

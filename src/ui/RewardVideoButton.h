#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class Button;
class TypeBuilder;

/// Shows the watch-ad icon while a rewarded video is ready and the loading icon while none is. Where no
/// video can ever come, the button is not shown at all.
class RewardVideoButton : public Behaviour {
public:
    Ref<Button> rewardButton;        ///< the control on this object (set by the authoring reset only)
    Ref<SceneObject> watchAdIcon;    ///< shown while a video is ready
    Ref<SceneObject> loadingAdIcon;  ///< shown while no video is ready

    /// Switches the button off for good when the ad manager can never have a video.
    void FirstFrame() override;
    /// Asks the ad manager each frame and switches the two icons.
    void EveryFrame() override;
    /// Authoring reset: `rewardButton` = the button on this object.
    void Reset();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

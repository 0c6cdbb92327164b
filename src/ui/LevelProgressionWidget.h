#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace sleigh {

class TypeBuilder;
class UiRect;

/// The level's progress bar on the in-game overlay: `fill` spans the share of the course the ball has
/// covered, from where it started to the finish volume (0 to 1, never back).
class LevelProgressionWidget : public Behaviour {
public:
    Ref<UiRect> fill;  ///< the bar's filling, anchored to the bar's left edge; its right anchor follows

    void EveryFrame() override;
    /// The share shown now, 0..1.
    float Progress() const { return _progress; }

    static void Describe(TypeBuilder& t);

private:
    ObjectIdentity _ball;  ///< the ball of the level being measured
    float _startZ = 0.0f;
    float _progress = 0.0f;
};

}  // namespace sleigh

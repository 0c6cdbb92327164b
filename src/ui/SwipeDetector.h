#pragma once
#include "platform/core/CallbackList.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec2.h"

namespace sleigh {

class TypeBuilder;

/// Turns touch or mouse drags into four-way swipe events. The threshold is 15 % of the screen width,
/// recomputed every frame; with detection while moving, one long drag fires each time the pointer has
/// travelled past the threshold from the last firing point.
class SwipeDetector : public SceneSingleton<SwipeDetector> {
public:
    enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

    static constexpr float kThresholdOfScreenWidth = 0.15f;

    CallbackList<SwipeDirection> Swipe;    ///< told of each recognised swipe
    float minDistanceForSwipe = 20.0f;     ///< screen pixels; overwritten every frame
    bool detectSwipeAfterRelease = false;  ///< true: swipes are recognised only when the pointer is lifted

    void EveryFrame() override;

    static void Describe(TypeBuilder& t);

private:
    void ReadTouch();
    void ReadMouse();
    /// The gesture's latest point moved to `position`; fires a swipe when the travel is long enough.
    void MoveTo(Vec2 position);
    void DetectSwipe();
    float VerticalMovementDistance() const;
    float HorizontalMovementDistance() const;
    bool SwipeDistanceCheckMet() const;
    bool IsVerticalSwipe() const;

    Vec2 _fingerUp;    ///< where the current swipe is measured from (screen pixels)
    Vec2 _fingerDown;  ///< the gesture's latest point (screen pixels)
};

}  // namespace sleigh

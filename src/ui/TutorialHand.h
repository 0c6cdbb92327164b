#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "ui/SwipeDetector.h"

namespace sleigh {

class TweenPlayer;
class TypeBuilder;
class UiRect;

/// A hand on the interface, shown at the screen position of a world point and moved in the direction
/// of a swipe by its position tween. Hidden from its first frame until AnimateHandPosition.
class TutorialHand : public SceneSingleton<TutorialHand> {
public:
    Vec2 offset;                     ///< canvas units added to the hand's anchored position
    Ref<UiRect> canvasRect;          ///< the canvas, for its size
    Ref<TweenPlayer> positionTween;  ///< the hand's movement; its first tween moves a position
    float distance = 5.0f;           ///< length of the movement, canvas units

    /// Checks that the singleton is live, then hides the hand.
    void FirstFrame() override;
    /// Shows the hand at the canvas point of `position` (world) and plays its movement towards
    /// `direction`. A value outside the four directions throws ArgumentOutOfRange("direction") after
    /// the hand is shown and the tween's start is set.
    void AnimateHandPosition(Vec3 position, SwipeDetector::SwipeDirection direction);
    /// The same from a canvas point (canvas units from the canvas centre), for a caller that places the
    /// hand beside what it points at.
    void AnimateHandAt(Vec2 canvasPoint, SwipeDetector::SwipeDirection direction);
    /// Moves the playing movement to start from another canvas point, keeping its place in the loop: a
    /// hand kept beside something that moves on the screen.
    void Follow(Vec2 canvasPoint, SwipeDetector::SwipeDirection direction);
    /// Hides the hand and puts its movement back at the start pose.
    void Stop();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

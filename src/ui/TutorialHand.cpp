/*
 * Shows a hand on the canvas and moves it by a tween from a point towards a swipe direction. A
 * world point is first converted to a canvas point, then takes the same path as a canvas point
 * given directly. Starting shows the hand and plays the tween, following only shifts the ends of
 * the tween, and stopping hides the hand and resets it.
 */
#include "ui/TutorialHand.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/UiRect.h"
#include "ui/UIHelper.h"

namespace sleigh {

namespace {

Vec2 UnitVector(SwipeDetector::SwipeDirection direction) {
    using Direction = SwipeDetector::SwipeDirection;
    switch (direction) {
        case Direction::Up:
            return {0.0f, 1.0f};
        case Direction::Down:
            return {0.0f, -1.0f};
        case Direction::Right:
            return {1.0f, 0.0f};
        case Direction::Left:
            return {-1.0f, 0.0f};
    }
    throw ArgumentOutOfRange("direction");
}

}  // namespace

void TutorialHand::FirstFrame() {
    Instance().Unwrap();
    // This also hides a hand that was shown before its first frame, so a caller that early has to
    // show it again, as TutorialHint does.
    Owner().SetActive(false);
}

void TutorialHand::AnimateHandPosition(Vec3 position, SwipeDetector::SwipeDirection direction) {
    Owner().SetActive(true);
    const Vec3 p = UIHelper::ConvertWorldPositionToUIPosition(position, canvasRect);
    AnimateHandAt({p.x, p.y}, direction);
}

void TutorialHand::AnimateHandAt(Vec2 p, SwipeDetector::SwipeDirection direction) {
    Owner().SetActive(true);
    positionTween->SetFirstFrom({p.x, p.y, 0.0f});
    const Vec2 d = UnitVector(direction);
    // From (100, 50) with Down and a distance of 5 the movement ends at (100, 45). `offset` is not
    // part of either end; it goes into the anchored position below.
    positionTween->SetFirstTo({p.x + d.x * distance, p.y + d.y * distance, 0.0f});
    positionTween->Play();
    UiRect* rect = GetComponent<UiRect>();
    if (!rect) throw NullReference(LogName() + " is not on a UI rectangle");
    rect->anchoredPosition = Vec2{p.x, p.y} + offset;
}

void TutorialHand::Follow(Vec2 p, SwipeDetector::SwipeDirection direction) {
    const Vec2 d = UnitVector(direction);
    // No Play here: called every frame, it would keep throwing the movement back to its start.
    positionTween->SetFirstFrom({p.x, p.y, 0.0f});
    positionTween->SetFirstTo({p.x + d.x * distance, p.y + d.y * distance, 0.0f});
}

void TutorialHand::Stop() {
    Owner().SetActive(false);
    positionTween->PlayAt(0.0f);
    positionTween->Stop();
}

void TutorialHand::Describe(TypeBuilder& t) {
    t.Field("offset", &TutorialHand::offset)
        .Field("canvasRect", &TutorialHand::canvasRect)
        .Field("positionTween", &TutorialHand::positionTween)
        .Field("distance", &TutorialHand::distance)
        .Operation("AnimateHandPosition", &TutorialHand::AnimateHandPosition)
        .Operation("Stop", &TutorialHand::Stop);
}

}  // namespace sleigh

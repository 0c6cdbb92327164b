/*
 * Turns touch or mouse movement into swipe callbacks with one of four directions. Each frame picks
 * the input source; a press sets both points, and later movement goes through MoveTo into
 * DetectSwipe. Here `_fingerUp` holds the start of the stroke and `_fingerDown` its latest
 * position.
 */
#include "ui/SwipeDetector.h"

#include <cmath>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"

namespace sleigh {

void SwipeDetector::EveryFrame() {
    const InputSnapshot& input = Engine::Current().input;
    // Recomputed every frame, so the threshold follows a change of screen width, and a value set
    // through the described field is overwritten.
    minDistanceForSwipe = static_cast<float>(input.screenWidth) * kThresholdOfScreenWidth;
    if (input.isMobile) {
        ReadTouch();
    } else {
        ReadMouse();
    }
}

void SwipeDetector::ReadTouch() {
    const InputSnapshot& input = Engine::Current().input;
    if (input.touchCount == 0) return;
    const Touch& touch = input.touches[0];
    // Both points start together, so the previous stroke's end adds no distance to this one.
    if (touch.phase == TouchPhase::Began) _fingerUp = _fingerDown = touch.position;
    // Reports during the drag only when detection need not wait for the release.
    if (!detectSwipeAfterRelease && touch.phase == TouchPhase::Moved) MoveTo(touch.position);
    if (touch.phase == TouchPhase::Ended) MoveTo(touch.position);
}

void SwipeDetector::ReadMouse() {
    const InputSnapshot& input = Engine::Current().input;
    if (input.anyKeyDown) _fingerUp = _fingerDown = input.mousePosition;
    if (!detectSwipeAfterRelease && input.anyKeyHeld) MoveTo(input.mousePosition);
    if (input.pointerUp) MoveTo(input.mousePosition);
}

void SwipeDetector::MoveTo(Vec2 position) {
    _fingerDown = position;
    DetectSwipe();
}

void SwipeDetector::DetectSwipe() {
    // The distance must exceed the threshold on at least one axis; movement exactly equal to it is
    // no swipe.
    if (!SwipeDistanceCheckMet()) return;
    SwipeDirection direction;
    // The longer axis wins, and a tie counts as horizontal. With a threshold of 100, going from
    // (200, 200) to (320, 150) gives 120 across against 50 down, so Right.
    if (IsVerticalSwipe()) {
        direction = _fingerDown.y - _fingerUp.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    } else {
        direction = _fingerDown.x - _fingerUp.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    }
    Swipe.Call(direction);
    // The next swipe is measured from here, so one long drag can report several, each needing the
    // full distance again.
    _fingerUp = _fingerDown;
}

float SwipeDetector::VerticalMovementDistance() const { return std::fabs(_fingerDown.y - _fingerUp.y); }

float SwipeDetector::HorizontalMovementDistance() const { return std::fabs(_fingerDown.x - _fingerUp.x); }

bool SwipeDetector::SwipeDistanceCheckMet() const {
    return VerticalMovementDistance() > minDistanceForSwipe ||
           HorizontalMovementDistance() > minDistanceForSwipe;
}

bool SwipeDetector::IsVerticalSwipe() const {
    return VerticalMovementDistance() > HorizontalMovementDistance();
}

void SwipeDetector::Describe(TypeBuilder& t) {
    t.Field("minDistanceForSwipe", &SwipeDetector::minDistanceForSwipe)
        .Field("detectSwipeAfterRelease", &SwipeDetector::detectSwipeAfterRelease);
}

}  // namespace sleigh

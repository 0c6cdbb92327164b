#pragma once
#include <cstdint>

#include "platform/math/Vec3.h"
#include "platform/physics/BodyId.h"

namespace sleigh {

/// One point of a touch, seen from the body the event is addressed to.
struct ContactPoint {
    Vec3 point;               ///< metres, world space, midway between the two surfaces
    Vec3 normal;              ///< unit, points from the other body toward this body
    float separation = 0.0f;  ///< metres; negative while the bodies overlap
};

enum class ContactEventKind { CollisionBegan, CollisionEnded, TriggerEntered };

/// A change of touch found after a physics step.
struct ContactEvent {
    ContactEventKind kind = ContactEventKind::CollisionBegan;
    BodyId self = kNoBody;   ///< TriggerEntered: the trigger; collisions: the body the event is addressed to
    BodyId other = kNoBody;  ///< the other body (for triggers, the entering one); may be removed already
    uint8_t pointCount = 0;  ///< CollisionBegan only: the touching points of that step, at most 4
    ContactPoint points[4];
    uint64_t selfUser = 0;   ///< owner handle of `self`
    uint64_t otherUser = 0;  ///< owner handle of `other`, kept even when `other` has been removed
};

}  // namespace sleigh

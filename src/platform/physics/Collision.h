#pragma once
#include <array>

#include "platform/core/Errors.h"
#include "platform/physics/ContactEvent.h"

namespace sleigh {

class Collider;
class SceneObject;

/// A physical contact as the collision hooks receive it, seen from the receiving object.
struct Collision {
    Collider* collider = nullptr;   ///< the other collider (valid during the hook)
    SceneObject* object = nullptr;  ///< the other collider's object
    std::array<ContactPoint, 4> points{};
    int pointCount = 0;

    /// Contact i; IndexOutOfRange when there is none (an ended contact has no points).
    const ContactPoint& Contact(int i) const {
        if (i < 0 || i >= pointCount) throw IndexOutOfRange("contact " + std::to_string(i));
        return points[static_cast<size_t>(i)];
    }
};

}  // namespace sleigh

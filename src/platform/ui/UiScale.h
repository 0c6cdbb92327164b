#pragma once
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/ui/UiRect.h"

namespace sleigh {

/// The node scales of a UI element and its parents, as one map of canvas points: p -> p * scale + offset.
/// What is drawn and what the pointer hits both go through it, so a folded (flat) panel is neither seen
/// nor clicked.
struct UiScale {
    static constexpr float kFlat = 1e-4f;

    Vec2 scale{1.0f, 1.0f};
    Vec2 offset;

    /// The rectangle as shown; a mirrored one keeps its corners in order.
    CanvasRect Apply(const CanvasRect& rect) const;
    /// This map after a child's own scale, which acts about the child's pivot.
    UiScale Then(const CanvasRect& rect, const UiRect& placement, Vec3 localScale) const;
    /// Scaled to nothing along an axis: the element and everything inside it are hidden.
    bool Flat() const;
};

}  // namespace sleigh

/*
 * Folds nested node scales into one scale-and-offset map and applies it to rectangles.
 */
#include "platform/ui/UiScale.h"

#include <cmath>

namespace sleigh {

CanvasRect UiScale::Apply(const CanvasRect& rect) const {
    CanvasRect shown{rect.x * scale.x + offset.x, rect.y * scale.y + offset.y, rect.width * scale.x,
                     rect.height * scale.y};
    // Contains needs a positive width: x 10, width 20 at scale -1 gives -10 and -20, turned here
    // into x -30, width 20.
    if (shown.width < 0.0f) {
        shown.x += shown.width;
        shown.width = -shown.width;
    }
    if (shown.height < 0.0f) {
        shown.y += shown.height;
        shown.height = -shown.height;
    }
    return shown;
}

UiScale UiScale::Then(const CanvasRect& rect, const UiRect& placement, Vec3 localScale) const {
    // p -> pivot + (p - pivot) * s, then the parents' map.
    const Vec2 s{localScale.x, localScale.y};
    const Vec2 pivot{rect.x + rect.width * placement.pivot.x, rect.y + rect.height * placement.pivot.y};
    // The offset that holds the pivot still: pivot 50 at scale 0.5 gives 25, and 50 * 0.5 + 25 is
    // 50.
    const Vec2 own{pivot.x * (1.0f - s.x), pivot.y * (1.0f - s.y)};
    return {{scale.x * s.x, scale.y * s.y}, {scale.x * own.x + offset.x, scale.y * own.y + offset.y}};
}

bool UiScale::Flat() const { return std::abs(scale.x) < kFlat || std::abs(scale.y) < kFlat; }

}  // namespace sleigh

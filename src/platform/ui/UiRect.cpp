#include "platform/ui/UiRect.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace sleigh {

namespace {

Vec2 Scaled(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

UiRect* UiRect::ParentRect() const {
    // A canvas is the root of its interface, whatever lies above it.
    if (GetComponent<Canvas>()) return nullptr;
    for (const SceneObject* up = Owner().Parent(); up; up = up->Parent())
        if (auto* rect = up->GetComponent<UiRect>()) return rect;
    return nullptr;
}

Vec2 UiRect::Size() const {
    const CanvasRect rect = Rect();
    return {rect.width, rect.height};
}

CanvasRect UiRect::Rect() const {
    const UiRect* parent = ParentRect();
    return RectIn(parent ? parent->Rect() : CanvasRect{});
}

CanvasRect UiRect::RectIn(const CanvasRect& area) const {
    const Vec2 origin{area.x, area.y};
    const Vec2 areaSize{area.width, area.height};
    const Vec2 lowAnchor = origin + Scaled(anchorMin, areaSize);
    const Vec2 highAnchor = origin + Scaled(anchorMax, areaSize);
    const Vec2 size = Scaled(anchorMax - anchorMin, areaSize) + sizeDelta;
    // The anchored position is measured from the point of the anchor span that lines up with the pivot.
    const Vec2 reference = lowAnchor + Scaled(highAnchor - lowAnchor, pivot);
    const Vec2 pivotPoint = reference + anchoredPosition;
    const Vec2 corner = pivotPoint - Scaled(size, pivot);
    return {corner.x, corner.y, size.x, size.y};
}

void UiRect::Describe(TypeBuilder& t) {
    t.Field("anchoredPosition", &UiRect::anchoredPosition)
        .Field("sizeDelta", &UiRect::sizeDelta)
        .Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("pivot", &UiRect::pivot);
}

}  // namespace sleigh

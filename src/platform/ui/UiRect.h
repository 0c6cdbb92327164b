#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

namespace sleigh {

class TypeBuilder;

/// A rectangle in canvas units, measured from the canvas centre, x right, y up.
struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0;  ///< lower-left corner and size
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// The placement of a user-interface element inside its parent rectangle: anchors (0..1 of the
/// parent), a pivot (0..1 of itself), an anchored position (canvas units from the anchor point to the
/// pivot) and a size delta (canvas units added to the anchored span; the plain size when the anchors meet).
class UiRect : public Behaviour {
public:
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};

    /// Width and height in canvas units.
    Vec2 Size() const;
    /// The rectangle in canvas units from the canvas centre.
    CanvasRect Rect() const;
    /// The rectangle it takes inside `area`, its parent's rectangle (Rect() when that is ParentRect()'s).
    CanvasRect RectIn(const CanvasRect& area) const;
    /// The parent's UiRect, or null at the canvas root.
    UiRect* ParentRect() const;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

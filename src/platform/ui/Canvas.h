#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

namespace sleigh {

class TypeBuilder;
class UiRect;

/// The root of a user interface drawn over the screen. Its UiRect (on the same object) is sized every
/// frame to the screen divided by the scale factor, which matches the reference resolution's width or
/// height (matchWidthOrHeight 0 = width, 1 = height, blended between).
class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    void Created() override;
    void EveryFrame() override;
    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// Canvas units of a screen point (pixels from the bottom-left), measured from the canvas centre.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    UiRect& Rect() const;
    /// Brings the UiRect's size up to date with the screen (also done each frame).
    void FitToScreen();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

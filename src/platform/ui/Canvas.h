#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

namespace sleigh {

class TypeBuilder;
class UiRect;

/// The root of a user interface drawn over the screen. Its UiRect (on the same object) is sized every
/// frame to the screen divided by the scale factor, which matches the reference resolution's width or
/// height (matchWidthOrHeight 0 = width, 1 = height, blended between), or with `expand` fits the whole
/// reference rectangle on the screen, so a layout made for one shape stays in view on any other.
class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    /// The smaller of the width and height ratios: the canvas grows along the screen's longer side instead
    /// of cropping the shorter one (matchWidthOrHeight is not used).
    bool expand = false;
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

private:
    float WorkOutScaleFactor(Vec2 screen) const;

    mutable Ref<UiRect> _rect;
    // The last scale factor and what it was worked out from.
    mutable Vec2 _scaledScreen{-1.0f, -1.0f};
    mutable Vec2 _scaledReference;
    mutable float _scaledMatch = 0.0f;
    mutable bool _scaledExpand = false;
    mutable float _scale = 1.0f;
};

}  // namespace sleigh

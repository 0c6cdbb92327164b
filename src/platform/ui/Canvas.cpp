#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/ui/UiRect.h"

namespace sleigh {

namespace {

Vec2 ScreenSize() {
    const InputSnapshot& input = Engine::Current().input;
    return {static_cast<float>(input.screenWidth > 0 ? input.screenWidth : 1),
            static_cast<float>(input.screenHeight > 0 ? input.screenHeight : 1)};
}

/// log2 of screen / reference, 0 for a reference that is not positive (treated as matching the screen).
float LogRatio(float screen, float reference) {
    return reference > 0.0f ? std::log2(screen / reference) : 0.0f;
}

}  // namespace

void Canvas::Created() {
    if (!GetComponent<UiRect>()) Owner().AddComponent<UiRect>();
    FitToScreen();
}

void Canvas::EveryFrame() { FitToScreen(); }

float Canvas::ScaleFactor() const {
    const Vec2 screen = ScreenSize();
    // Asked every frame and by every pointer look-up, and the same while the screen and the fields stay.
    if (screen == _scaledScreen && referenceResolution == _scaledReference &&
        matchWidthOrHeight == _scaledMatch && expand == _scaledExpand)
        return _scale;
    _scaledScreen = screen;
    _scaledReference = referenceResolution;
    _scaledMatch = matchWidthOrHeight;
    _scaledExpand = expand;
    _scale = WorkOutScaleFactor(screen);
    return _scale;
}

float Canvas::WorkOutScaleFactor(Vec2 screen) const {
    const float match =
        matchWidthOrHeight < 0.0f ? 0.0f : (matchWidthOrHeight > 1.0f ? 1.0f : matchWidthOrHeight);
    // Blending in log space keeps the factor symmetric: halving one side weighs like doubling the other.
    const float logWidth = LogRatio(screen.x, referenceResolution.x);
    const float logHeight = LogRatio(screen.y, referenceResolution.y);
    if (expand) return std::exp2(std::min(logWidth, logHeight));
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    const Vec2 halfScreen = ScreenSize() * 0.5f;
    return (screen - halfScreen) / ScaleFactor();
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const { return canvas * ScaleFactor() + ScreenSize() * 0.5f; }

UiRect& Canvas::Rect() const {
    // An object's first UiRect stays its first while it lives (behaviours only go with their object).
    if (!_rect) _rect = GetComponent<UiRect>();
    if (!_rect) throw NullReference(Owner().Path() + " has a Canvas without a UiRect");
    return *_rect;
}

void Canvas::FitToScreen() {
    UiRect& rect = Rect();
    rect.anchorMin = {0.5f, 0.5f};
    rect.anchorMax = {0.5f, 0.5f};
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {};
    rect.sizeDelta = ScreenSize() / ScaleFactor();
}

void Canvas::Describe(TypeBuilder& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("expand", &Canvas::expand)
        .Field("sortOrder", &Canvas::sortOrder)
        .Operation("FitToScreen", &Canvas::FitToScreen);
}

}  // namespace sleigh

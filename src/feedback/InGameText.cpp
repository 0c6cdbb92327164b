/*
 * Shows one grade at a time on a single label and fades it by a clock of its own. Pop starts that
 * clock, EveryFrame advances it and lowers the alpha, and Clear ends it, either when the time is
 * up or when the controller reports a screen.
 */
#include "feedback/InGameText.h"

#include <algorithm>

#include "core/PlaytimeController.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"
#include "ui/UiWindow.h"

namespace sleigh {

void InGameText::FirstFrame() {
    if (PlaytimeController* flow = PlaytimeController::instance.Get())
        flow->onScreenLoaded.Register(this, &InGameText::OnScreen, "InGameText.Clear");
}

void InGameText::Destroyed() {
    // The controller is looked up again because it may already be gone when this object is
    // destroyed.
    if (PlaytimeController* flow = PlaytimeController::instance.Get())
        flow->onScreenLoaded.Unregister(this, &InGameText::OnScreen);
}

void InGameText::OnScreen(UiWindow*) { Clear(); }

void InGameText::Pop(const std::string& grade) {
    niceText->SetText(grade);
    SetAlpha(1.0f);
    tween->PlayAt(0.0f);
    tween->Play();
    _showing = true;
    _shownFor = 0.0f;
}

void InGameText::Clear() {
    _showing = false;
    // A screen switch can call this with no label assigned, so the reference is checked first.
    if (!niceText) return;
    niceText->SetText("");
    SetAlpha(1.0f);
}

void InGameText::EveryFrame() {
    if (!_showing) return;
    _shownFor += Time::UnscaledDeltaTime();
    const float fading = fadeSeconds > 0.0f ? (_shownFor - showSeconds) / fadeSeconds : 1.0f;
    // With the default 0.6 and 0.4 the grade is cleared once 1.0 real second has passed.
    if (_shownFor >= showSeconds + std::max(fadeSeconds, 0.0f)) {
        Clear();
        return;
    }
    // At 0.8 seconds the defaults give (0.8 - 0.6) / 0.4 = 0.5, so half the authored alpha is
    // left. Before 0.6 the fraction is negative and the clamp keeps full strength.
    SetAlpha(1.0f - std::clamp(fading, 0.0f, 1.0f));
}

void InGameText::SetAlpha(float alpha) {
    TextLabel& label = *niceText;
    // The authored alpha is read once, before the first write below; reading it later would pick
    // up an already faded value. A negative _alpha means not read yet.
    if (_alpha < 0.0f) _alpha = label.color.a;
    label.color.a = _alpha * alpha;
}

void InGameText::Describe(TypeBuilder& t) {
    t.Field("tween", &InGameText::tween)
        .Field("niceText", &InGameText::niceText)
        .Field("showSeconds", &InGameText::showSeconds)
        .Field("fadeSeconds", &InGameText::fadeSeconds)
        .Operation("Clear", &InGameText::Clear);
}

}  // namespace sleigh

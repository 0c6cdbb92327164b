/*
 * Colours and labels one finish step, and lets the first step activated turn the run into a win.
 * All steps share the activateMultiplier flag on the FinishLine: the step that finds it clear sets
 * it, calls Victory and flashes, while later ones return at once. Setup has to come before the
 * flash, which blends from the colour it stored.
 */
#include "course/EndLevelStep.h"

#include <string>

#include "core/GameManager.h"
#include "course/FinishLine.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

void EndLevelStep::Setup(int number, Rgba c) {
    originalColor = c;
    multiplierText->SetText("x " + std::to_string(number));
    ApplyColor(c);
}

void EndLevelStep::AnimateColor() {
    FinishLine& finishLine = FinishLine::Instance().Unwrap();
    if (finishLine.activateMultiplier) return;
    finishLine.activateMultiplier = true;
    GameManager::Instance().Victory();
    Flash();
}

FrameSequence EndLevelStep::Flash() {
    for (int pulse = 0; pulse < kPulses; ++pulse) {
        float t = 0.0f;
        // Progress moves before it is drawn: advances of 0.3 draw 0.3, 0.6, 0.9 and 1.2, so the
        // curve is also read past 1.
        do {
            t += kPulseSpeed * Time::DeltaTime();
            ApplyColor(Lerp(originalColor, Rgba::White(), curve.Evaluate(t)));
            co_await NextFrame();
        } while (t < 1.0f);
    }
}

void EndLevelStep::ApplyColor(Rgba c) {
    Material& material = topRenderer->GetMaterial();
    material.SetColor("_BaseColor", c);
    material.SetColor("_ColorDim", c * kDimFactor);
}

void EndLevelStep::Describe(TypeBuilder& t) {
    t.Field("topRenderer", &EndLevelStep::topRenderer)
        .Field("multiplierText", &EndLevelStep::multiplierText)
        .Field("curve", &EndLevelStep::curve)
        .Operation("AnimateColor", &EndLevelStep::AnimateColor);
}

}  // namespace sleigh

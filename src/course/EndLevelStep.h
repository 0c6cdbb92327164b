#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Rgba.h"

namespace sleigh {

class MeshRenderer;
class TextLabel;
class TypeBuilder;

/// One multiplier step of the finish area. The first step activated wins the level through
/// GameManager::Victory (stored by PlaytimeController::Victory, then the player VICTORY) and flashes.
class EndLevelStep : public Behaviour {
public:
    static constexpr int kPulses = 5;
    static constexpr float kPulseSpeed = 3.0f;  ///< pulse progress per second of scaled time
    static constexpr float kDimFactor = 0.8f;   ///< "_ColorDim" = "_BaseColor" x this, alpha included

    Ref<MeshRenderer> topRenderer;  ///< the top surface; its own material carries the two colours
    Ref<TextLabel> multiplierText;  ///< shows "x N"
    AnimationCurve curve;           ///< one flash: pulse progress 0..1 to the blend towards white

    /// Stores the colour, writes the label "x {number}" and the two material colours.
    void Setup(int number, Rgba c);
    /// Declares the win once per finish line and starts the flash on this step.
    void AnimateColor();

    Rgba OriginalColor() const { return originalColor; }

    static void Describe(TypeBuilder& t);

private:
    FrameSequence Flash();
    void ApplyColor(Rgba c);

    Rgba originalColor;
};

}  // namespace sleigh

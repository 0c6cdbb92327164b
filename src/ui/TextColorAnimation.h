#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Rgba.h"

namespace sleigh {

class TextLabel;
class TypeBuilder;

/// Pulses a label's colour from `from` to `to` and back, one full cycle per `timeToAnimate` scaled seconds.
class TextColorAnimation : public Behaviour {
public:
    Ref<TextLabel> text;         ///< the label whose colour is animated
    Rgba from;                   ///< colour at phase 0
    Rgba to;                     ///< colour at phase 1
    float timeToAnimate = 1.0f;  ///< scaled seconds for a cycle there and back

    void EveryFrame() override;
    /// Authoring reset: the label on this object, opaque white to transparent white.
    void Reset();

    static void Describe(TypeBuilder& t);

private:
    float _t = 0.0f;     ///< current phase; may overshoot 0..1 by one step
    int _direction = 1;  ///< +1 towards `to`, -1 back
};

}  // namespace sleigh

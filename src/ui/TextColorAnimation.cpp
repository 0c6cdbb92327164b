/*
 * Moves a phase back and forth between 0 and 1 and blends the label's two colours by it every
 * frame.
 */
#include "ui/TextColorAnimation.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

void TextColorAnimation::EveryFrame() {
    // The factor 2 lets each direction take half of timeToAnimate: at 1 s, a 0.1 s frame moves the
    // phase by 0.2.
    _t += 2.0f * Time::DeltaTime() * static_cast<float>(_direction) / timeToAnimate;
    if (_t >= 1.0f) {
        // Set rather than flipped, so a phase still past the end after a shorter frame keeps
        // heading back.
        _direction = -1;
    } else if (_t <= 0.0f) {
        _direction = 1;
    }
    text->color = Lerp(from, to, _t);  // Lerp clamps the phase
}

void TextColorAnimation::Reset() {
    text = GetComponent<TextLabel>();
    from = Rgba(1.0f, 1.0f, 1.0f, 1.0f);
    to = Rgba(1.0f, 1.0f, 1.0f, 0.0f);
}

void TextColorAnimation::Describe(TypeBuilder& t) {
    t.Field("text", &TextColorAnimation::text)
        .Field("from", &TextColorAnimation::from)
        .Field("to", &TextColorAnimation::to)
        .Field("timeToAnimate", &TextColorAnimation::timeToAnimate)
        .Operation("Reset", &TextColorAnimation::Reset);
}

}  // namespace sleigh

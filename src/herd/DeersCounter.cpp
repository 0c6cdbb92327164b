#include "herd/DeersCounter.h"

#include "platform/content/TypeBuilder.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

// Follows the target's position only: the counter does not turn with it.
void DeersCounter::EveryFrame() { Node().SetPosition(target->Position() + offset); }

void DeersCounter::Describe(TypeBuilder& t) {
    t.Field("target", &DeersCounter::target)
        .Field("offset", &DeersCounter::offset)
        .Field("quantityText", &DeersCounter::quantityText)
        .Field("tween", &DeersCounter::tween);
}

}  // namespace sleigh

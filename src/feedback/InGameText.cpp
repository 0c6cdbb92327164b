#include "feedback/InGameText.h"

#include "platform/content/TypeBuilder.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {

void InGameText::Describe(TypeBuilder& t) {
    t.Field("tween", &InGameText::tween).Field("niceText", &InGameText::niceText);
}

}  // namespace sleigh

/*
 * Projects the followed object onto the canvas anew each frame, so the element keeps up with
 * camera movement as well as the object's own.
 */
#include "ui/UpdateUIPosition.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/UiRect.h"
#include "ui/UIHelper.h"

namespace sleigh {

void UpdateUIPosition::EveryFrame() {
    UiRect* element = GetComponent<UiRect>();
    if (!element) throw NullReference(LogName() + " is not on a UI rectangle");
    const Vec3 p = UIHelper::ConvertWorldPositionToUIPosition(worldObject->Position(), canvasRect);
    // On a canvas 600 high, viewport y 0.75 gives 150, and an offset of 20 puts the element at
    // 170.
    element->anchoredPosition = Vec2{p.x, p.y} + offset;
}

void UpdateUIPosition::Describe(TypeBuilder& t) {
    t.Field("worldObject", &UpdateUIPosition::worldObject)
        .Field("offset", &UpdateUIPosition::offset)
        .Field("canvasRect", &UpdateUIPosition::canvasRect);
}

}  // namespace sleigh

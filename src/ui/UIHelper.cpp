/*
 * Both helpers keep no state and look up the current event system or main camera on each call.
 */
#include "ui/UIHelper.h"

#include "platform/core/Errors.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRect.h"

namespace sleigh {

namespace {
constexpr int kMousePointer = -1;
constexpr int kFirstTouch = 0;
}  // namespace

bool UIHelper::IsOverUI() {
    const EventSystem* events = EventSystem::Current();
    if (!events) return false;
    return events->IsPointerOverUI(kMousePointer) || events->IsPointerOverUI(kFirstTouch);
}

Vec3 UIHelper::ConvertWorldPositionToUIPosition(Vec3 worldPosition, Ref<UiRect> canvas) {
    const Camera* camera = Camera::Main();
    if (!camera) throw NullReference("no main camera");
    const Vec3 viewport = camera->WorldToViewportPoint(worldPosition);
    const Vec2 size = canvas->Size();
    // Taking off half the size moves the origin to the canvas centre: on a canvas 800 wide,
    // viewport x 0.75 gives 600 - 400 = 200, and 0.5 gives 0.
    return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f, 0.0f};
}

}  // namespace sleigh

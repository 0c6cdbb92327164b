/*
 * Names the fields of both event components for content and filters what sets off the trigger's
 * calls.
 */
#include "platform/content/SceneEvents.h"

#include "platform/content/TriggerEvents.h"
#include "platform/content/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace sleigh {

void SceneEvents::Describe(TypeBuilder& t) { t.Field("onFirstFrame", &SceneEvents::onFirstFrame); }

void TriggerEvents::TriggerEntered(Collider& other) {
    // The tag compared is that of the entering collider's owner; an empty tag lets every collider
    // through.
    if (!tag.empty() && !other.Owner().CompareTag(tag)) return;
    InvokeAll(onTriggerEntered, &Owner(), &other.Owner());
}

void TriggerEvents::Describe(TypeBuilder& t) {
    t.Field("tag", &TriggerEvents::tag).Field("onTriggerEntered", &TriggerEvents::onTriggerEntered);
}

}  // namespace sleigh

/*
 * Works out an element's fade by walking from it up to the root and multiplying the alphas of
 * enabled groups.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/ComponentType.h"
#include "platform/core/SceneObject.h"

namespace sleigh {

float CanvasGroup::EffectiveAlpha(const SceneObject& element) {
    float alpha = 1.0f;
    // The walk starts at the element itself: 0.5 here under 0.5 above gives 0.25.
    for (const SceneObject* o = &element; o; o = o->Parent())
        for (const auto& b : o->Behaviours())
            if (const auto* group = ComponentType::As<CanvasGroup>(b.get()); group && group->IsEnabled())
                alpha *= group->alpha;
    return alpha;
}

void CanvasGroup::Describe(TypeBuilder& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace sleigh

#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// Fades a whole subtree of UI elements: the effective alpha of an element is the product of the
/// alphas of the groups above it. A group at alpha 0 or below is not drawn and receives no pointer.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Product of this and every enclosing group's alpha.
    static float EffectiveAlpha(const SceneObject& element);

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

namespace sleigh {

class TypeBuilder;
class UiRect;

/// Keeps its UI element over a world object on screen: the element's anchored position follows the
/// object's canvas point (from the canvas centre) plus an offset.
class UpdateUIPosition : public Behaviour {
public:
    Ref<SceneNode> worldObject;  ///< the followed world object
    Vec2 offset;                 ///< canvas units added to the followed point
    Ref<UiRect> canvasRect;      ///< the canvas, for its size

    void EveryFrame() override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

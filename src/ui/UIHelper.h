#pragma once
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class UiRect;

/// Pointer-over-interface test and world-to-canvas conversion.
class UIHelper {
public:
    /// Whether the mouse (pointer -1) or the first touch (pointer 0) is over an element that receives
    /// pointer events; false without an event system.
    static bool IsOverUI();
    /// The canvas point (from the canvas centre, canvas units) of a world position seen by the main
    /// camera; z = 0. Throws NullReference without a main camera or canvas.
    static Vec3 ConvertWorldPositionToUIPosition(Vec3 worldPosition, Ref<UiRect> canvas);
};

}  // namespace sleigh

#pragma once
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// Moves its object along a horizontal figure-eight (a lemniscate of Bernoulli) in scaled game time:
/// x over ±radiusX, y over ±(√2 / 4)·radiusY, one loop per 2π / speed seconds.
class TutorialMovement : public Behaviour {
public:
    float radiusX = 2.0f;  ///< half width of the figure, local units
    float radiusY = 2.0f;  ///< vertical scale of the figure, local units
    float speed = 2.0f;    ///< radians of the curve parameter per scaled second

    void EveryFrame() override;

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class TypeBuilder;

/// The bob and sway of a running animal, put on the node of its model (a child of the node the game
/// moves). The step is tied to how far the parent has come along the course (its world z), so animals a
/// spacing apart step out of phase, and one at rest stands still. Only the model's local pose moves: the
/// parent, which the game reads, is left alone. Its rest pose is the one it was created with.
class GaitBob : public Behaviour {
public:
    float bob = 0.14f;           ///< world units of the hop at each step
    float sway = 5.0f;           ///< degrees the body rolls from side to side
    float stepsPerUnit = 0.22f;  ///< steps per world unit run

    void Created() override;
    void EveryFrame() override;

    static void Describe(TypeBuilder& t);

private:
    Vec3 _restPosition;
    Quat _restRotation;
};

}  // namespace sleigh

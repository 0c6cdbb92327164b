#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class PlayerSanta;
class SceneNode;
class TypeBuilder;

/// Follows the player object along the course (never sideways: the followed x is always 0) and backs
/// away along its own forward axis as the herd grows; frames the victory and the defeat differently.
class CameraFollow : public Behaviour {
public:
    static constexpr int kMaxRows = 15;

    Ref<SceneNode> target;      ///< followed node; the player controller's current player when there is one
    Ref<SceneNode> deadFollow;  ///< followed while the player is DEAD
    Vec3 offset;                ///< from the followed point while ALIVE
    Vec3 victoryOffset;         ///< while VICTORY
    Vec3 deadOffset;            ///< while DEAD
    float speed = 5.0f;         ///< follow rate per second
    Ref<PlayerSanta> santa;     ///< its Rows value pushes the camera back
    float distance = 1.0f;      ///< pull-back per row, world units

    void EveryFrame() override;
    /// The world position the camera heads for in the player's current state.
    Vec3 DesiredPosition();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

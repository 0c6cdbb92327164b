/*
 * Eases the camera each frame towards a point that depends on the player's state. DesiredPosition
 * picks the node and offset, and EveryFrame covers part of the remaining gap.
 */
#include "camera/CameraFollow.h"

#include <algorithm>

#include "herd/PlayerSanta.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {

namespace {
// Drops x, so sideways movement of the followed node does not move the camera.
Vec3 OnCourseLine(const SceneNode& node) {
    const Vec3 p = node.Position();
    return {0.0f, p.y, p.z};
}
}  // namespace

Vec3 CameraFollow::DesiredPosition() {
    // Refreshed on each call to follow a change of current player; without a controller the
    // previous target stays.
    if (PlayerController* controller = PlayerController::instance.Get())
        target = Ref<SceneNode>(controller->currentPlayer->Node());
    switch (Player::Instance().playerState) {
        case Player::PlayerState::VICTORY:
            return OnCourseLine(*target) + victoryOffset;
        case Player::PlayerState::DEAD:
            return OnCourseLine(*deadFollow) + deadOffset;
        case Player::PlayerState::ALIVE:
        default: {
            const int rows = std::clamp(santa->Rows(), 0, kMaxRows);
            // Each row pulls the camera back along its own forward direction: 3 rows at distance
            // 0.5 give 1.5 units.
            return OnCourseLine(*target) + offset - Node().Forward() * (static_cast<float>(rows) * distance);
        }
    }
}

void CameraFollow::EveryFrame() {
    const Vec3 desired = DesiredPosition();
    // The clamp prevents overshoot on long frames: speed 5 covers 0.1 of the gap in 0.02 s, and
    // all of it from 0.2 s on.
    const float blend = std::clamp(Time::DeltaTime() * speed, 0.0f, 1.0f);
    const Vec3 current = Node().Position();
    Node().SetPosition(current + (desired - current) * blend);
}

void CameraFollow::Describe(TypeBuilder& t) {
    t.Field("target", &CameraFollow::target)
        .Field("deadFollow", &CameraFollow::deadFollow)
        .Field("offset", &CameraFollow::offset)
        .Field("victoryOffset", &CameraFollow::victoryOffset)
        .Field("deadOffset", &CameraFollow::deadOffset)
        .Field("speed", &CameraFollow::speed)
        .Field("santa", &CameraFollow::santa)
        .Field("distance", &CameraFollow::distance);
}

}  // namespace sleigh

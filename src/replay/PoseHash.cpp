/*
 * Feeds one running hash with the ball, then the herd, each pose preceded by a presence flag and
 * the roster by its size.
 */
#include "replay/PoseHash.h"

#include "herd/PlayerSanta.h"
#include "platform/core/Engine.h"
#include "platform/core/Hash.h"
#include "platform/core/SceneNode.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {
namespace {

void AddPose(Fnv1a& hash, const SceneNode& node) {
    const Vec3 p = node.Position();
    const Quat q = node.Rotation();
    // Recordings store these hashes, so changing the fields or their order makes existing pose
    // checks mismatch.
    hash.Add(p.x).Add(p.y).Add(p.z).Add(q.x).Add(q.y).Add(q.z).Add(q.w);
}

}  // namespace

uint64_t PoseHash() {
    Fnv1a hash;
    const Player* player =
        PlayerController::instance ? PlayerController::instance->currentPlayer.Get() : nullptr;
    hash.Add(uint64_t(player ? 1 : 0));
    if (player) AddPose(hash, player->Node());
    // A plain look-up: hashing must not change which herd the game's own accessor settles on.
    const PlayerSanta* santa =
        Engine::HasCurrent() ? Engine::Current().FindFirstActive<PlayerSanta>() : nullptr;
    // No herd and an empty roster both add 0 here and hash alike.
    hash.Add(uint64_t(santa ? santa->instantiatedList.size() : 0));
    if (!santa) return hash.Value();
    for (const Ref<SceneNode>& member : santa->instantiatedList) {
        const SceneNode* node = member.Get();
        // An entry without a node still adds 0, so its place in the roster counts.
        hash.Add(uint64_t(node ? 1 : 0));
        if (node) AddPose(hash, *node);
    }
    return hash.Value();
}

}  // namespace sleigh

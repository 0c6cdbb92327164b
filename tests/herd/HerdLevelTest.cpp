/*
 * Plays a whole small level from a scene file: the herd starts, the player is moved by hand
 * through the gates and end volumes, and the outcome is read from the herd, the counter and the
 * player's state. The herd must have started before the run, since the gates work on its size at
 * the time.
 */
#include <gtest/gtest.h>

#include "GameRig.h"
#include "herd/PlayerSanta.h"
#include "platform/core/Engine.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"

namespace sleigh {
namespace {

/// The level fixture: the player template (its body kinematic), gates "+3", "x2", "-2", "/2" along +z,
/// a fail volume off the path, a victory volume and the finish volume at the end.
class HerdLevelTest : public testing::GameTest {
protected:
    HerdLevelTest() {
        engine.SetBuildList({"../tests/fixtures/herd_level.json"});
        engine.LoadSceneNow(0);
        player = engine.FindObject("Player");
    }

    SceneObject* player = nullptr;
};

TEST_F(HerdLevelTest, ThePlayerRunsThroughTheGatesAndTheHerdEndsAtTheArithmeticsSize) {
    ASSERT_NE(player, nullptr);
    PlayerSanta& santa = *player->GetComponent<PlayerSanta>();
    // 75 frames are 1.25 s, enough for the sleigh's second alone and the two deer that follow.
    engine.RunFrames(75, kFrame);
    ASSERT_EQ(santa.multiplierQuantity, 3) << "the herd has started";
    LogCapture log;
    float sleighLag = 0.0f;
    // One unit a frame is 60 units a second, in steps small enough to meet the gates one after
    // another.
    for (float z = 0.0f; z <= 120.0f; z += 1.0f) {
        player->Node().SetPosition({0.0f, 1.0f, z});
        engine.RunFrame(kFrame);
        if (z == 30.0f) sleighLag = z - santa.mainTransform->Position().z;
    }
    // 150 frames are 2.5 s, past the 2 seconds for which a used gate remains.
    engine.RunFrames(150, kFrame);
    // The size goes 3, 6, 12, 10 and then 5, and it counts the sleigh, so four deer are left.
    EXPECT_EQ(santa.multiplierQuantity, (3 + 3) * 2 - 2 - 5) << "3 +3 x2 -2 /2";
    EXPECT_EQ(santa.instantiatedList.size(), 5u);
    EXPECT_EQ(engine.FindObject("Player/Counter")->GetComponent<TextLabel>()->text, "5");
    EXPECT_GT(sleighLag, 5.0f) << "the sleigh trails the herd along the path";
    EXPECT_EQ(player->GetComponent<Player>()->playerState, Player::PlayerState::VICTORY);
    EXPECT_EQ(engine.FindObject("Gates")->Children().size(), 0u) << "used gates are gone after 2 seconds";
    EXPECT_EQ(log.ErrorCount(), 1) << "only the finish volume, which needs the main scene's controller";
    EXPECT_TRUE(log.Contains("null reference"));
}

}  // namespace
}  // namespace sleigh

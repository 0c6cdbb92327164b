/*
 * Calls TakeOffCheck's trigger handler directly with a ball of a given tag and speed, then
 * compares the warning count and the sound played.
 */
#include <gtest/gtest.h>

#include "GameRig.h"
#include "course/TakeOffCheck.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sleigh {
namespace {

TEST(TakeOffCheckTest, ABallSlowerThanTheGapAsksHearsTheWarningAndAFasterOneDoesNot) {
    struct Case {
        const char* tag;
        float speed;
        bool warned;
    };
    // The gap asks for 30, so 29 warns and 31 does not; the untagged ball is slower still but is
    // not the player.
    const Case cases[] = {{"Player", 29.0f, true}, {"Player", 31.0f, false}, {"Untagged", 10.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        testing::GameRig rig;
        SceneObject& lip = rig.engine.CreateObject("TakeOffCheck1");
        TakeOffCheck& check = lip.AddComponent<TakeOffCheck>();
        check.clearSpeed = 30.0f;
        SceneObject& ball = rig.engine.CreateObject("Ball");
        ball.tag = c.tag;
        Rigidbody& body = ball.AddComponent<Rigidbody>();
        SphereCollider& sphere = ball.AddComponent<SphereCollider>();
        rig.Frames(1);
        // Set after the frame, so no physics step changes it before the check. With the fall of 3,
        // 29 forward is about 29.15 in all, still under 30.
        body.SetVelocity({0.0f, -3.0f, c.speed});
        check.TriggerEntered(sphere);
        EXPECT_EQ(check.warnings, c.warned ? 1 : 0);
        EXPECT_EQ(rig.audio.PlayCount("TooSlow"), c.warned ? 1 : 0);
    }
}

}  // namespace
}  // namespace sleigh

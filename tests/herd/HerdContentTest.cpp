/*
 * Loads the shipped templates for the player, the deer, the gates and the course volumes and
 * checks that their parts are wired and their sizes agree with one another. The figures matter
 * across templates: the deer's length is held against the row distance of the player's herd
 * component, and the player's trail against the largest herd. Most tests just build an object and
 * read its fields; the trail test moves the player through several hundred frames on a rig of its
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GameRig.h"
#include "course/MultiplierObject.h"
#include "herd/DeersCounter.h"
#include "herd/PlayerSanta.h"
#include "herd/PositionTracking.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "player/FailTrigger.h"
#include "player/FinishTrigger.h"
#include "player/Player.h"
#include "player/VictoryTrigger.h"

namespace sleigh {
namespace {

class HerdContentTest : public testing::GameTest {
protected:
    SceneObject& Make(const std::string& path) { return Instantiate(path); }
};

TEST_F(HerdContentTest, ThePlayerTemplateCarriesTheHerdAndItsTaggedCollider) {
    SceneObject& player = Make("templates/player.json");
    EXPECT_TRUE(player.CompareTag("Player"));
    ASSERT_NE(player.GetComponent<Player>(), nullptr);
    ASSERT_NE(player.GetComponent<SphereCollider>(), nullptr);
    EXPECT_EQ(player.GetComponent<SphereCollider>()->radius, 1.0f);
    const Rigidbody& body = *player.GetComponent<Rigidbody>();
    EXPECT_EQ(body.mass, 1.0f);
    EXPECT_TRUE(body.freezeRotation && body.continuous);
    const PlayerSanta& santa = *player.GetComponent<PlayerSanta>();
    EXPECT_EQ(santa.distance, 2.0f);
    EXPECT_EQ(santa.speed, 10.0f);
    EXPECT_TRUE(santa.deer.IsSet());
    EXPECT_EQ(santa.positionTracking.Get(), player.GetComponent<PositionTracking>());
    // Asserted, not just expected, because the next lines go through this reference.
    ASSERT_TRUE(santa.mainTransform.Alive());
    EXPECT_EQ(santa.mainTransform->Owner().name, "Sleigh");
    EXPECT_EQ(santa.mainTransform->Parent(), &player.Node());
    const DeersCounter& counter = *santa.deersCounter;
    EXPECT_EQ(counter.target.Get(), &player.Node());
    // Beside the ball, low: clear of the ball (radius 1) and below the gates' labels it passes.
    EXPECT_GT(std::abs(counter.offset.x), 3.0f);
    EXPECT_LT(counter.offset.y, 1.0f);
    EXPECT_TRUE(counter.quantityText.Alive() && counter.tween.Alive());
}

TEST_F(HerdContentTest, TheDeerFitsBetweenTwoRowsAndStandsOnTheGroundBehindItsPlace) {
    // The spacing is read from the player template, so a change of the row distance there is held
    // against the deer's length here.
    const float spacing = Make("templates/player.json").GetComponent<PlayerSanta>()->distance;
    SceneObject& deer = Make("templates/deer.json");
    std::vector<MeshRenderer*> parts;
    deer.GetComponentsInChildren(parts, true);
    ASSERT_EQ(parts.size(), 1u) << "the rigid cubes are merged into one mesh when the template loads";
    const MeshData& mesh = engine.Meshes().Data(parts[0]->Mesh());
    // Seven cubes for body, neck, head and legs and two for the antlers make nine. A cube has 6
    // faces of 2 triangles, 36 indices, so the mesh needs at least 324.
    EXPECT_GE(mesh.indices.size(), 9u * 36u) << "body, neck, head, four legs, antlers";
    // One colour per vertex, since the merged parts share a single mesh.
    EXPECT_EQ(mesh.colors.size(), mesh.positions.size());
    float back = 1e9f, front = -1e9f, low = 1e9f;
    // The extent is measured in world space, so that the offset and scale of the part's node count
    // as well.
    const Mat4 toWorld = parts[0]->Node().LocalToWorld();
    for (const Vec3 local : mesh.positions) {
        const Vec3 p = toWorld.TransformPoint(local);
        back = std::min(back, p.z);
        front = std::max(front, p.z);
        low = std::min(low, p.y);
    }
    EXPECT_NEAR(front - back, 1.25f, 0.25f);
    // With the player's distance of 2, the deer has to be shorter than 1.6.
    EXPECT_LT(front - back, spacing - 0.4f) << "a gap between one row and the next";
    // The deer's node is a trail point, the ball's centre: the hooves reach the ground a radius below, and
    // a deer in the front row (1.5 behind the centre) keeps its nose out of the ball.
    EXPECT_NEAR(low, -1.0f, 0.35f);
    constexpr float kFrontRowBehind = 1.5f, kBallRadius = 1.0f;
    // Both sides are measured from the ball's centre: front - 1.5 must be below -1.2, so the nose
    // may reach at most 0.3 ahead of the deer's own node.
    EXPECT_LT(front - kFrontRowBehind, -kBallRadius - 0.2f);
}

// The trail keeps one point per frame, so at the slowest the ball goes (25 units/s on the ground) it must
// hold enough frames to reach the last row of the largest herd; at the top speed the sleigh must keep up.
TEST_F(HerdContentTest, ThePlayersTrailCoversAHerdOfSixtyFromTheSlowestToTheTopSpeed) {
    for (const float speed : {25.0f, 120.0f}) {
        SCOPED_TRACE(speed);
        // A new rig for each speed, so no herd or trail carries over from the slower pass.
        testing::GameRig rig;
        SceneObject& player = rig.Instantiate("templates/player.json");
        // Kinematic, so that physics leaves the ball alone and the path is just the steps made
        // below.
        player.GetComponent<Rigidbody>()->SetKinematic(true);
        PlayerSanta& santa = *player.GetComponent<PlayerSanta>();
        // The direction is close to unit length, so a frame covers about 0.42 units at speed 25
        // and 2 units at 120.
        const Vec3 step = Vec3{0.0f, -0.27f, 0.96f} * (speed / 60.0f);  // down a 15-degree slope
        const auto frame = [&] {
            // The ball moves before the frame runs, so the frame's trail point is the new place.
            player.Node().SetPosition(player.Node().Position() + step);
            rig.Frames(1);
        };
        for (int i = 0; i < 120; ++i) frame();
        // The two seconds above let the herd reach its starting size of 3. The sleigh is counted
        // in it, so adding 58 makes 61: the sleigh and sixty deer.
        ASSERT_EQ(santa.multiplierQuantity, 3);
        santa.Add(58);
        int incomplete = 0;
        float lag = 0.0f;
        for (int i = 0; i < 400; ++i) {
            frame();
            // Counted from the first frame after the herd has grown, so the trail must already be
            // long enough at that moment.
            incomplete += santa.FormationComplete() ? 0 : 1;
            // There may be no place for the sleigh in a frame, and such a frame does not count
            // towards the lag.
            if (santa.SleighPlace())
                lag = std::max(lag, Vec3::Distance(santa.mainTransform->Position(), *santa.SleighPlace()));
        }
        EXPECT_EQ(santa.multiplierQuantity, 61);
        EXPECT_EQ(incomplete, 0) << "every pass places the whole herd";
        // At the top speed 20 units are about ten frames of travel.
        EXPECT_LE(lag, 20.0f) << "the sleigh keeps near its place";
    }
}

TEST_F(HerdContentTest, TheGateTemplatesWireTheirLabelPanelAndTrigger) {
    for (const char* path :
         {"templates/gate.json", "templates/gate_multiply.json", "templates/gate_negative.json"}) {
        SCOPED_TRACE(path);
        SceneObject& gate = Make(path);
        const MultiplierObject& multiplier = *gate.GetComponent<MultiplierObject>();
        ASSERT_TRUE(multiplier.label.Alive() && multiplier.sprite.Alive());
        EXPECT_EQ(multiplier.label->Owner().name, "Label");
        EXPECT_EQ(multiplier.sprite->Owner().name, "Panel");
        // The two must differ, so a template cannot set both or neither.
        EXPECT_NE(multiplier.positive, multiplier.negative);
        const BoxCollider& trigger = *gate.GetComponent<BoxCollider>();
        EXPECT_TRUE(trigger.isTrigger);
        // The volume the herd arithmetic hangs on stays as it was; the banner above spans more than it.
        EXPECT_EQ(trigger.size, (Vec3{8.0f, 6.0f, 1.0f}));
        // Centred at half its height of 6, the box reaches from the gate's origin up to 6, and 4
        // units to either side.
        EXPECT_EQ(trigger.center, (Vec3{0.0f, 3.0f, 0.0f}));
        EXPECT_GT(multiplier.sprite->size.x, trigger.size.x);
        EXPECT_FALSE(multiplier.setup) << "a plain gate draws its label on the course";
    }
}

TEST_F(HerdContentTest, EachVolumeIsATriggerWithItsReaction) {
    struct Case {
        const char* path;
        // The component type is a template argument and cannot be stored in the table, so each
        // case brings a small function that looks for its own type.
        bool (*carries)(const SceneObject&);
    };
    const Case cases[] = {
        {"templates/volume_fail.json",
         [](const SceneObject& o) { return o.GetComponent<FailTrigger>() != nullptr; }},
        {"templates/volume_victory.json",
         [](const SceneObject& o) { return o.GetComponent<VictoryTrigger>() != nullptr; }},
        {"templates/volume_finish.json",
         [](const SceneObject& o) { return o.GetComponent<FinishTrigger>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SceneObject& volume = Make(c.path);
        EXPECT_TRUE(c.carries(volume)) << c.path;
        // Having the reaction is not enough: without a collider marked as a trigger nothing would
        // set it off.
        ASSERT_NE(volume.GetComponent<BoxCollider>(), nullptr) << c.path;
        EXPECT_TRUE(volume.GetComponent<BoxCollider>()->isTrigger) << c.path;
    }
}

}  // namespace
}  // namespace sleigh

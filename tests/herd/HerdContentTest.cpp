#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/GameTypes.h"
#include "course/MultiplierObject.h"
#include "herd/DeersCounter.h"
#include "herd/PlayerSanta.h"
#include "herd/PositionTracking.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "player/FailTrigger.h"
#include "player/FinishTrigger.h"
#include "player/Player.h"
#include "player/VictoryTrigger.h"

namespace sleigh {
namespace {

class HerdContentTest : public ::testing::Test {
protected:
    HerdContentTest() { RegisterGameTypes(engine.Registry()); }
    SceneObject& Make(const std::string& path) {
        return engine.Content().Instantiate(engine.Content().Template(path), Vec3::Zero(), Quat::Identity());
    }
    Engine engine;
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
    EXPECT_EQ(santa.distance, 5.0f);
    EXPECT_EQ(santa.speed, 5.0f);
    EXPECT_TRUE(santa.deer.IsSet());
    EXPECT_EQ(santa.positionTracking.Get(), player.GetComponent<PositionTracking>());
    ASSERT_TRUE(santa.mainTransform.Alive());
    EXPECT_EQ(santa.mainTransform->Owner().name, "Sleigh");
    EXPECT_EQ(santa.mainTransform->Parent(), &player.Node());
    const DeersCounter& counter = *santa.deersCounter;
    EXPECT_EQ(counter.target.Get(), &player.Node());
    EXPECT_GT(counter.offset.y, 2.0f);
    EXPECT_TRUE(counter.quantityText.Alive() && counter.tween.Alive());
}

TEST_F(HerdContentTest, TheDeerIsAboutOneAndAHalfUnitsLong) {
    SceneObject& deer = Make("templates/deer.json");
    std::vector<MeshRenderer*> parts;
    deer.GetComponentsInChildren(parts, true);
    ASSERT_GE(parts.size(), 9u) << "body, neck, head, four legs, antlers";
    float back = 0.0f, front = 0.0f;
    for (const MeshRenderer* part : parts) {
        const SceneNode& node = part->Node();
        back = std::min(back, node.LocalPosition().z - 0.5f * node.LocalScale().z);
        front = std::max(front, node.LocalPosition().z + 0.5f * node.LocalScale().z);
    }
    EXPECT_NEAR(front - back, 1.6f, 0.2f);
}

TEST_F(HerdContentTest, TheGateTemplateWiresItsLabelPanelAndTrigger) {
    SceneObject& gate = Make("templates/gate.json");
    const MultiplierObject& multiplier = *gate.GetComponent<MultiplierObject>();
    ASSERT_TRUE(multiplier.label.Alive() && multiplier.sprite.Alive());
    EXPECT_EQ(multiplier.label->Owner().name, "Label");
    EXPECT_EQ(multiplier.sprite->Owner().name, "Panel");
    EXPECT_EQ(multiplier.sprite->size, (Vec2{6.0f, 4.0f}));
    EXPECT_NE(multiplier.positive, multiplier.negative);
    const BoxCollider& trigger = *gate.GetComponent<BoxCollider>();
    EXPECT_TRUE(trigger.isTrigger);
    EXPECT_GE(trigger.size.x, 8.0f);
    EXPECT_FALSE(multiplier.setup) << "a plain gate draws its label on the course";
}

TEST_F(HerdContentTest, EachVolumeIsATriggerWithItsReaction) {
    struct Case {
        const char* path;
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
        ASSERT_NE(volume.GetComponent<BoxCollider>(), nullptr) << c.path;
        EXPECT_TRUE(volume.GetComponent<BoxCollider>()->isTrigger) << c.path;
    }
}

}  // namespace
}  // namespace sleigh

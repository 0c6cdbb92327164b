/*
 * Checks that SceneryPlacements copies its live object to the listed placements when the engine
 * has a RenderExtractor, and makes no copies without one. The holder is filled in while inactive
 * and switched on last, because the copies are made at that moment.
 */
#include "course/SceneryPlacements.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderExtractor.h"

namespace sleigh {
namespace {

TEST(SceneryPlacementsTest, CopiesStandAtTheirPlacementsOnlyWhereFramesAreDrawn) {
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn);
        Engine engine;
        if (drawn) engine.AddSystem(std::make_unique<RenderExtractor>(engine));
        SceneObject& pine = engine.CreateObject("Pine");
        pine.AddComponent<MeshRenderer>().mesh = "cone";
        SceneObject& holder = engine.CreateObject("Pines");
        holder.Node().SetPosition({0.0f, 10.0f, 0.0f});
        // Switched off before the component is added, so that it does not start with its
        // placements still empty.
        holder.SetActive(false);
        SceneryPlacements& scenery = holder.AddComponent<SceneryPlacements>();
        scenery.scenery.live = &pine;
        // Two whole placements and a partial one, which is left out.
        scenery.placements = {-12.0f, -1.0f, 40.0f, 90.0f, 2.0f, 15.0f, -3.0f, 80.0f, 0.0f, 0.5f, 1.0f, 2.0f};
        holder.SetActive(true);  // created now, as a level's objects are when it loads
        const auto& copies = holder.Children();
        // A placement is five numbers: x, y, z, degrees about y and scale. Twelve numbers give two
        // copies and leave two over.
        ASSERT_EQ(copies.size(), drawn ? 2u : 0u);
        if (!drawn) continue;
        const SceneNode& first = copies[0]->Node();
        // Placements are relative to the holder: its height of 10 and the placement's -1 give 9.
        EXPECT_EQ(first.Position(), (Vec3{-12.0f, 9.0f, 40.0f}));
        EXPECT_NEAR(first.Forward().x, 1.0f, 1e-5f);  // turned 90 degrees about y
        EXPECT_EQ(copies[1]->Node().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
        for (const auto& copy : copies) {
            EXPECT_TRUE(copy->ActiveInHierarchy());
            EXPECT_EQ(copy->GetComponent<Collider>(), nullptr) << "scenery is never simulated";
        }
    }
}

}  // namespace
}  // namespace sleigh

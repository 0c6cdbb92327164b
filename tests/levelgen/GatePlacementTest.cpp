#include "levelgen/GatePlacement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TinyCourse.h"
#include "levelgen/JumpCheck.h"

namespace sleigh {
namespace {

using Kind = CourseLayout::Gate::Kind;

TEST(GatePlacementTest, GatesStandApartInTheAirOverTheGapAndOnTheGroundInTheValleysAllLabelled) {
    TinyCourse course({"start", "runway", "gap", "outro"}, 0.5f);
    ASSERT_EQ(JumpCheck(course.layout).Run(), "");
    GatePlacement placement(course.layout, course.library.largestHerd, 0.5f);
    RandomService random(7);
    const HerdBudget herd = placement.Place(random);
    const std::vector<CourseLayout::Gate>& gates = course.layout.gates;
    const CourseProfile& profile = course.layout.profile;
    ASSERT_GE(gates.size(), 3u);
    int air = 0;
    for (size_t i = 0; i < gates.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_GE(gates[i].z - gates[i - 1].z, GatePlacement::kGateGap);
        }
        const float ground = profile.HeightAt(gates[i].z);
        if (gates[i].kind == Kind::AIR) {
            ++air;
            EXPECT_GT(gates[i].y, ground) << "off the ground";
            // On the good flight over the gap: the flight passes through the gate's box.
            const CourseLayout::Jump& jump = course.layout.jumps[1];
            BallModel model = course.layout.flight;
            model.gates = {{gates[i].z, gates[i].y + GatePlacement::kGateCentre,
                            GatePlacement::kGateDepth * 0.5f, GatePlacement::kGateHeight * 0.5f, true}};
            EXPECT_EQ(model.TakeOff(jump.crestZ, jump.good).positiveGates, 1);
            EXPECT_TRUE(gates[i].label[0] == '+' || gates[i].label[0] == 'x') << gates[i].label;
        } else {
            EXPECT_NEAR(gates[i].y, ground, 1e-3f);
        }
    }
    EXPECT_EQ(air, 1) << "the gap shape asks for one air gate";
    EXPECT_EQ(placement.CheckHerd(herd), "");
    EXPECT_LE(herd.Highest(), course.library.largestHerd);
}

TEST(GatePlacementTest, AHerdLargerThanTheCameraFramesIsNamed) {
    TinyCourse course({"start", "outro"}, 0.0f);
    GatePlacement placement(course.layout, 2, 0.0f);
    EXPECT_EQ(placement.CheckHerd(HerdBudget(2, 0.0f)),
              "its gates let a run grow a herd of 3, more than the 2 the camera frames whole");
}

// A boosted take-off leaves a bonus gate only from a climb steep enough, and only after a landing
// before it: the first take-off place never has one.
TEST(GatePlacementTest, BonusesComeFromSteepClimbsAfterTheFirstTakeOff) {
    const std::vector<GatePlacement::TakeOffPlace> places = {
        {100.0f, 2.0f}, {200.0f, 0.1f}, {300.0f, 2.0f}, {400.0f, 1.5f}};
    const std::vector<HerdBudget::Bonus> bonuses = GatePlacement::Bonuses(places);
    ASSERT_EQ(bonuses.size(), 2u);
    EXPECT_EQ(bonuses[0].z, 300.0f);
    EXPECT_EQ(bonuses[0].most, 4) << "twice the two take-off places before";
    EXPECT_EQ(bonuses[1].z, 400.0f);
    EXPECT_EQ(bonuses[1].most, 6);
}

}  // namespace
}  // namespace sleigh

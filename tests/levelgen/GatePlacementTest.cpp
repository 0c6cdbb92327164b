#include "levelgen/GatePlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TinyCourse.h"
#include "levelgen/JumpCheck.h"
#include "levelgen/SceneAuthor.h"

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
        if (gates[i].kind == Kind::CHOICE_HIGH) continue;  // beside its lower gate (the next test)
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

// A flight that stands high above the track has a choice row: its lower gate on the
// ground where a ball that dives off the crest rolls, its upper one high enough above for the banners
// to clear, on a take-off that flies over the lower gate; "x2" on one height, an add on the other.
TEST(GatePlacementTest, AChoiceRowStandsWhereADiveRollsThroughTheLowerGateAndAFlightThroughTheUpper) {
    TinyCourse course({"start", "runway", "gap", "outro"}, 0.5f);
    ASSERT_EQ(JumpCheck(course.layout).Run(), "");
    RandomService random(7);
    GatePlacement(course.layout, course.library.largestHerd, 0.5f).Place(random);
    const std::vector<CourseLayout::Gate>& gates = course.layout.gates;
    const auto low = std::find_if(gates.begin(), gates.end(),
                                  [](const CourseLayout::Gate& g) { return g.kind == Kind::CHOICE_LOW; });
    ASSERT_NE(low, gates.end());
    const CourseLayout::Gate& lower = *low;
    const CourseLayout::Gate& upper = *(low + 1);
    ASSERT_EQ(upper.kind, Kind::CHOICE_HIGH);
    EXPECT_EQ(upper.z, lower.z);
    EXPECT_NEAR(lower.y, course.layout.profile.HeightAt(lower.z), 1e-3f);
    EXPECT_GE(upper.y - lower.y, SceneAuthor::kStackedApart);
    EXPECT_TRUE((lower.label == "x2") != (upper.label == "x2")) << lower.label << " " << upper.label;
    EXPECT_EQ((lower.label == "x2" ? upper : lower).label[0], '+');

    // The row stands on the flight off the last crest before it.
    const CourseLayout::Jump* before = nullptr;
    for (const CourseLayout::Jump& j : course.layout.jumps)
        if (j.crestZ < lower.z) before = &j;
    ASSERT_NE(before, nullptr);
    const CourseLayout::Jump& jump = *before;
    const BallModel& flight = course.layout.flight;
    BallModel model = flight;
    const auto box = [](const CourseLayout::Gate& g, bool positive) {
        return BallModel::Gate{g.z, g.y + GatePlacement::kGateCentre, GatePlacement::kGateDepth * 0.5f,
                               GatePlacement::kGateHeight * 0.5f, positive};
    };
    model.gates = {box(lower, false), box(upper, true)};
    bool flies = false;
    for (float speed = jump.good; speed <= jump.fastest && !flies; speed += 1.0f) {
        const BallModel::Flight f = model.TakeOff(jump.crestZ, speed);
        flies = f.positiveGates == 1 && f.negativeGates == 0 && f.Lands(JumpCheck::kGoodLanding);
    }
    EXPECT_TRUE(flies) << "a good take-off flies through the upper gate, over the lower one";
    Vec3 lip, direction;
    flight.Lip(jump.crestZ, lip, direction);
    const BallModel::Flight dive = flight.Predict(lip, direction * jump.good, flight.diveAccel);
    EXPECT_FALSE(dive.fell);
    EXPECT_LE(dive.z + GatePlacement::kChoiceRunIn, lower.z) << "a dive comes down before the lower gate";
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

/*
 * Checks where the herd's formation pass puts its members, using trails laid by hand and deer
 * added straight to the herd's list. The newest one or two deer ride on the head as the front row,
 * older pairs follow at multiples of the row distance along the trail, and the sleigh comes last.
 * The pass works from the oldest deer to the sleigh and stops at the first member the trail is too
 * short for. The last tests show that the check for a fallen head still runs when the pass stops
 * early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "herd/HerdRig.h"

namespace sleigh {
namespace {

using testing::HerdRig;

constexpr float kNear = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
    EXPECT_NEAR(actual.z, expected.z, kNear) << what;
}

/// A rig after its first frame, with the recorder switched off so each test lays its own trail.
class FormationTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Frames(1);
        // An enabled recorder would add the head's position to the trail in the frames that follow
        // and spoil the hand-laid points.
        rig.trail->SetEnabled(false);
    }
    /// A straight trail of 21 points ending at the head's origin, `length` long, along `direction`.
    void StraightTrail(float length, Vec3 direction = {0.0f, 0.0f, 1.0f}) {
        // Points run from the oldest to the newest: with a length of 100, the first lies 100
        // behind the head, the next 95, and the last at the origin.
        rig.trail->positions.clear();
        for (int i = 0; i <= 20; ++i)
            rig.trail->positions.push_back(direction * (length * (static_cast<float>(i) / 20.0f - 1.0f)));
    }
    // Goes around the herd's own Add, so the deer is in the list at once, with no wait and no
    // feedback. The list and the quantity are raised together.
    SceneNode& GiveDeer() {
        SceneNode& node = rig.engine.CreateObject("Deer").Node();
        rig.santa->instantiatedList.push_back(Ref<SceneNode>(node));
        ++rig.santa->multiplierQuantity;
        return node;
    }
    // Entry 0 of the list is the sleigh, so deer i is found at i + 1.
    SceneNode& Deer(int i) { return *rig.santa->instantiatedList[static_cast<size_t>(i) + 1]; }
    SceneNode& Head() { return rig.head->Node(); }
    bool OnHead(const SceneNode& node) { return node.Parent() == &Head(); }

    HerdRig rig;
};

struct Slot {
    bool onHead;
    Vec3 position;  ///< local on the head, else world
};

struct FormationCase {
    int deer;
    std::vector<Slot> slots;  ///< deer 0 .. n-1, then the sleigh
};

TEST_F(FormationTest, SlotsAndTargetsForZeroToFiveDeer) {
    // Places on the head, 1.5 behind its centre: an odd deer out takes the middle, a pair takes
    // both sides. With five deer, deer 4 is in the centre, deer 2 and 3 are 5 back, deer 0 and 1
    // are 10 back, and the sleigh is 15 back.
    constexpr Vec3 kCentre{0.0f, 0.0f, -1.5f}, kLeft{-1.0f, 0.0f, -1.5f}, kRight{1.0f, 0.0f, -1.5f};
    const std::vector<FormationCase> cases = {
        {0, {{true, {0, 0, 0}}}},
        {1, {{true, kCentre}, {false, {0, 0, -5}}}},
        {2, {{true, kLeft}, {true, kRight}, {false, {0, 0, -5}}}},
        {3, {{false, {-1, 0, -5}}, {false, {1, 0, -5}}, {true, kCentre}, {false, {0, 0, -10}}}},
        {4, {{false, {-1, 0, -5}}, {false, {1, 0, -5}}, {true, kLeft}, {true, kRight}, {false, {0, 0, -10}}}},
        {5,
         {{false, {-1, 0, -10}},
          {false, {1, 0, -10}},
          {false, {-1, 0, -5}},
          {false, {1, 0, -5}},
          {true, kCentre},
          {false, {0, 0, -15}}}},
    };
    StraightTrail(100.0f);
    rig.santa->speed = 1e6f;  // glide all the way in one pass
    for (const FormationCase& c : cases) {
        while (static_cast<int>(rig.Roster()) - 1 < c.deer) GiveDeer();
        rig.Frames(1);
        for (int i = 0; i <= c.deer; ++i) {
            const std::string what = std::to_string(c.deer) + " deer, member " + std::to_string(i);
            SceneNode& node = i < c.deer ? Deer(i) : *rig.sleigh;
            const Slot& slot = c.slots[static_cast<size_t>(i)];
            EXPECT_EQ(OnHead(node), slot.onHead) << what;
            ExpectNear(slot.onHead ? node.LocalPosition() : node.Position(), slot.position, what);
            ExpectNear(node.Forward(), {0.0f, 0.0f, 1.0f}, what + " faces along the trail");
        }
    }
}

TEST_F(FormationTest, WithoutDeerTheSleighRidesAndTurnsWithTheHead) {
    Head().SetPosition({4.0f, 1.0f, 2.0f});
    // A quarter turn about the vertical axis takes forward from +z to +x, which the sleigh must
    // share while its local rotation stays at identity.
    Head().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
    rig.Frames(1);
    EXPECT_TRUE(OnHead(*rig.sleigh));
    EXPECT_EQ(rig.sleigh->LocalPosition(), Vec3::Zero());
    EXPECT_EQ(rig.sleigh->LocalRotation(), Quat::Identity());
    ExpectNear(rig.sleigh->Forward(), {1.0f, 0.0f, 0.0f}, "sleigh forward");
}

TEST_F(FormationTest, OlderRowsAndTheSleighGlideBackWhenTheHerdGrowsFromFourToFive) {
    StraightTrail(100.0f);
    rig.santa->speed = 1e6f;
    for (int i = 0; i < 4; ++i) GiveDeer();
    rig.Frames(1);
    rig.santa->speed = 5.0f;
    // The speed times the frame time is the share of the remaining gap covered in one frame, about
    // 0.083, not a distance. Deer 0 has 5 to go and moves about 0.42, while deer 2 has 3.5 to go
    // and moves about 0.29.
    const float t = 5.0f / 60.0f;
    GiveDeer();
    rig.Frames(1);
    ExpectNear(Deer(0).Position(), {-1.0f, 0.0f, -5.0f - 5.0f * t}, "deer 0 toward 2 x distance");
    // Leaving the head must keep the world position, so the glide starts from 1.5 behind it and
    // not from a jump.
    ExpectNear(Deer(2).Position(), {-1.0f, 0.0f, -1.5f - 3.5f * t}, "deer 2 released where it stood");
    ExpectNear(Deer(3).Position(), {1.0f, 0.0f, -1.5f - 3.5f * t}, "deer 3 released where it stood");
    EXPECT_FALSE(OnHead(Deer(2)));
    EXPECT_TRUE(OnHead(Deer(4)));
    ExpectNear(Deer(4).LocalPosition(), {0.0f, 0.0f, -1.5f}, "deer 4 in the centre slot");
    ExpectNear(rig.sleigh->Position(), {0.0f, 0.0f, -10.0f - 5.0f * t}, "sleigh toward 3 x distance");
}

TEST_F(FormationTest, ShrinkingFromFiveToFourPutsThePreviousPairBackOnTheHead) {
    StraightTrail(100.0f);
    rig.santa->speed = 1e6f;
    for (int i = 0; i < 5; ++i) GiveDeer();
    rig.Frames(1);
    rig.santa->speed = 5.0f;
    // Only the list is shortened and the quantity is left alone, so the new layout shows that the
    // pass goes by the list.
    rig.santa->instantiatedList.pop_back();
    rig.Frames(1);
    EXPECT_TRUE(OnHead(Deer(2)));
    EXPECT_TRUE(OnHead(Deer(3)));
    // Places on the head are taken at once, whatever the speed; gliding applies to the members
    // that follow the trail.
    ExpectNear(Deer(2).LocalPosition(), {-1.0f, 0.0f, -1.5f}, "deer 2 jumps into the left slot");
    ExpectNear(Deer(3).LocalPosition(), {1.0f, 0.0f, -1.5f}, "deer 3 jumps into the right slot");
    const float t = 5.0f / 60.0f;
    ExpectNear(Deer(0).Position(), {-1.0f, 0.0f, -10.0f + 5.0f * t}, "deer 0 glides forward");
    ExpectNear(rig.sleigh->Position(), {0.0f, 0.0f, -15.0f + 5.0f * t}, "sleigh glides forward");
}

TEST_F(FormationTest, AStandingHeadPlacesTheFrontRowAndStopsAtTheSleigh) {
    // All the points coincide, so the trail has no length. The front row does not need any, but
    // the sleigh looks for a place 5 back and finds none.
    rig.trail->positions.assign(21, Vec3::Zero());
    GiveDeer().SetPosition({0.0f, 0.0f, -3.0f});
    GiveDeer();
    rig.Frames(1);
    EXPECT_TRUE(OnHead(Deer(0)));
    EXPECT_TRUE(OnHead(Deer(1)));
    EXPECT_FALSE(OnHead(*rig.sleigh)) << "detached before its lookup";
    EXPECT_EQ(rig.sleigh->Position(), Vec3::Zero()) << "and left where it stood";
}

TEST(FormationEarlyStopTest, ATrailShorterThanTheHerdStopsAtTheOldestDeer) {
    struct Case {
        float trailLength;
        bool oldestMoved;
    };
    // The oldest row belongs 5 back along the trail, which a length of 4 cannot reach and a length
    // of 8 can. Even then the pass ends before the deer is turned.
    for (const Case c : {Case{4.0f, false}, Case{8.0f, true}}) {
        HerdRig local;
        local.Frames(1);
        local.trail->SetEnabled(false);
        local.trail->positions.clear();
        for (int i = 0; i <= 20; ++i)
            local.trail->positions.push_back(
                {c.trailLength * (static_cast<float>(i) / 20.0f - 1.0f), 0.0f, 0.0f});
        local.santa->speed = 1e6f;
        std::vector<SceneNode*> deer;
        for (int i = 0; i < 3; ++i) {
            deer.push_back(&local.engine.CreateObject("Deer").Node());
            local.santa->instantiatedList.push_back(Ref<SceneNode>(*deer.back()));
        }
        // Two deer start on the head so that the early stop is visible: the oldest loses its
        // parent, while the next one, never reached, keeps it.
        deer[0]->SetParent(&local.head->Node());
        deer[1]->SetParent(&local.head->Node());
        deer[2]->SetPosition({7.0f, 0.0f, 7.0f});
        local.Frames(1);
        const std::string what = "trail length " + std::to_string(c.trailLength);
        EXPECT_EQ(deer[0]->Parent(), nullptr) << what << ": the oldest deer is detached";
        // The row's place is x = -5, and the left offset of -1 falls on the x axis too, giving -6.
        ExpectNear(deer[0]->Position(), c.oldestMoved ? Vec3{-6.0f, 0.0f, 0.0f} : Vec3::Zero(), what);
        EXPECT_EQ(deer[0]->Rotation(), Quat::Identity()) << what << ": and never turned";
        EXPECT_EQ(deer[1]->Parent(), &local.head->Node()) << what << ": nothing after it happens";
        EXPECT_EQ(deer[2]->Position(), (Vec3{7.0f, 0.0f, 7.0f})) << what;
        EXPECT_EQ(local.sleigh->Parent(), &local.head->Node()) << what;
    }
}

TEST(FormationEarlyStopTest, TheHeadFallingToMinus1500RestartsTheGame) {
    struct Case {
        float y;
        bool standing;  ///< a trail too short for the herd: the pass stops early
        bool restarts;
    };
    // The limit itself counts as fallen, so -1500 restarts the game and -1499.9 does not. In the
    // last case a deer is waiting for a trail with no length, and the restart must still come.
    for (const Case c :
         {Case{-1499.9f, false, false}, Case{-1500.0f, false, true}, Case{-1600.0f, true, true}}) {
        HerdRig local;
        local.Frames(1);
        local.trail->SetEnabled(false);
        local.trail->positions.assign(21, Vec3{0.0f, c.y, 0.0f});
        if (c.standing) local.santa->instantiatedList.push_back(local.engine.CreateObject("Deer").Node());
        local.head->Node().SetPosition({0.0f, c.y, 0.0f});
        // The restart destroys the head, so its life is followed through a Ref, which can still be
        // asked afterwards; the raw pointer could not.
        const Ref<SceneObject> head(local.head);
        LogCapture log;  // the test has no build list: the load itself fails with a logged line
        // The first frame asks for the restart and the second carries it out, which removes the
        // old scene even though the load then fails.
        local.Frames(2);
        EXPECT_EQ(!head.Alive(), c.restarts) << "y = " << c.y;
    }
}

TEST(FormationEarlyStopTest, AFallingHeadWhoseHerdIsLongerThanItsTrailStillRestartsTheGame) {
    HerdRig local;
    local.Frames(1);
    // 40 deer in 20 rows 5 apart ask for 100 units of trail; 21 points at 100 m/s hold about 33.
    for (int i = 0; i < 40; ++i)
        local.santa->instantiatedList.push_back(local.engine.CreateObject("Deer").Node());
    local.santa->distance = 5.0f;
    const Ref<SceneObject> head(local.head);
    LogCapture log;
    float y = 0.0f;
    int framesBelow = 0;
    // The recorder stays on here and fills the trail itself. At 100 units a second the head
    // reaches -1500 after about 900 frames, so 1200 leave room to spare.
    for (int frame = 0; frame < 1200 && head.Alive(); ++frame) {
        y -= 100.0f * static_cast<float>(HerdRig::kFrame);
        local.head->Node().SetPosition({0.0f, y, 0.0f});
        local.Frames(1);
        // The herd is destroyed along with the head, so it may be read only while the head is
        // alive.
        if (head.Alive()) {
            EXPECT_FALSE(local.santa->FormationComplete());
            if (y <= PlayerSanta::kFallHeight) ++framesBelow;
        }
    }
    EXPECT_FALSE(head.Alive()) << "the game starts over once the head is below -1500";
    EXPECT_LE(framesBelow, 1) << "asked for in the first frame below, the load is done at the next";
}

}  // namespace
}  // namespace sleigh

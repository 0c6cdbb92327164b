/*
 * Drives a herd through a rig that advances frames by hand and checks its size, roster, label and
 * light pulses. A call to Add, Subtract, Multiply or Divide fixes a number of steps, does the
 * first before it returns and leaves the rest to later frames, so the tests alternate calls with
 * Frames and read the state in between. The roster keeps the sleigh at index 0 and the newest deer
 * at the back. Tests that need a settled herd call StartHerd first, after which it stands at
 * three.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "herd/HerdRig.h"
#include "herd/PlayerSanta.h"
#include "platform/core/Time.h"

namespace sleigh {
namespace {

using testing::HerdRig;

TEST(PlayerSantaTest, NewHerdKeepsTheAuthoredCountForOneSecondThenGrowsToThree) {
    HerdRig rig;
    rig.Frames(1);
    EXPECT_EQ(rig.Roster(), 1u);
    EXPECT_EQ(rig.santa->instantiatedList[0].Get(), rig.sleigh);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    // With the frame already run this makes 59 frames, one fewer than a second holds at 60 per
    // second.
    rig.Frames(58);  // just under a second of real time since the first frame
    EXPECT_EQ(rig.Size(), 1);
    EXPECT_EQ(rig.label->text, "authored");
    // The wait ends on the first frame with a changed size, before a further step can run, so the
    // size reads 2 here and 3 one frame later.
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Size() != 1; }, 4));
    EXPECT_EQ(rig.Size(), 2);
    EXPECT_EQ(rig.label->text, "2");
    rig.Frames(1);
    EXPECT_EQ(rig.Size(), 3);
    EXPECT_EQ(rig.label->text, "3");
    EXPECT_EQ(rig.Roster(), 3u);
    EXPECT_EQ(rig.LightPulses(), 2);
}

enum class Op { Add, Subtract, Multiply, Divide };

// The steps can outnumber the change in size, because a step that finds the herd at one removes
// nothing but still costs its pause. Subtract 10 on 4 lasts 10 steps, of which three remove a
// deer.
struct OperationCase {
    Op op;
    int value;
    int startSize;
    int afterCall;  ///< the herd size when the call returns (its first step done)
    int finalSize;
    int steps;  ///< pauses the sequence lasts
};

void PrintTo(const OperationCase& c, std::ostream* out) {
    // The names are indexed by the enum's value, so they must stay in the order of Op.
    static const char* const kNames[] = {"Add", "Subtract", "Multiply", "Divide"};
    *out << kNames[static_cast<int>(c.op)] << " " << c.value << " on " << c.startSize;
}

class HerdOperationTest : public ::testing::TestWithParam<OperationCase> {};

TEST_P(HerdOperationTest, StepCountIsFixedAtTheCallAndEveryStepPauses) {
    const OperationCase c = GetParam();
    HerdRig rig;
    rig.StartHerd();
    rig.GrowTo(c.startSize);
    ASSERT_EQ(rig.Size(), c.startSize);
    switch (c.op) {
        case Op::Add:
            rig.santa->Add(c.value);
            break;
        case Op::Subtract:
            rig.santa->Subtract(c.value);
            break;
        case Op::Multiply:
            rig.santa->Multiply(c.value);
            break;
        case Op::Divide:
            rig.santa->Divide(c.value);
            break;
    }
    EXPECT_EQ(rig.Size(), c.afterCall);
    // The call did the first step itself, so after steps - 1 frames the last step has run and its
    // pause is still pending. A case without steps has to skip this, as it would ask for -1
    // frames.
    if (c.steps > 0) {
        rig.Frames(c.steps - 1);
        EXPECT_EQ(rig.engine.scheduler.PendingCount(), 1u) << "the last step still pauses";
    }
    rig.Frames(1);
    EXPECT_EQ(rig.engine.scheduler.PendingCount(), 0u);
    EXPECT_EQ(rig.Size(), c.finalSize);
    EXPECT_EQ(rig.Roster(), static_cast<size_t>(c.finalSize));
    EXPECT_EQ(rig.LightPulses(), std::abs(c.finalSize - c.startSize)) << "one pulse per effective step";
    EXPECT_EQ(rig.label->text, std::to_string(c.finalSize));
}

// Multiply takes size * (value - 1) steps, and none if that is not positive. Divide takes size
// minus the quotient, which integer division cuts toward zero: 5 by 2 keeps 2 and takes 3 steps.
// For 3 by -2 the quotient is -1, so 4 steps are due although the herd reaches its floor of one
// after two. Dividing by zero asks for as many steps as the herd has members.
INSTANTIATE_TEST_SUITE_P(
    Table, HerdOperationTest,
    ::testing::Values(OperationCase{Op::Add, 3, 3, 4, 6, 3}, OperationCase{Op::Add, 0, 3, 3, 3, 0},
                      OperationCase{Op::Add, -2, 3, 3, 3, 0}, OperationCase{Op::Subtract, 2, 4, 3, 2, 2},
                      OperationCase{Op::Subtract, -1, 3, 3, 3, 0},
                      OperationCase{Op::Subtract, 10, 4, 3, 1, 10},
                      OperationCase{Op::Multiply, 2, 3, 4, 6, 3}, OperationCase{Op::Multiply, 2, 1, 2, 2, 1},
                      OperationCase{Op::Multiply, 3, 3, 4, 9, 6}, OperationCase{Op::Multiply, 1, 5, 5, 5, 0},
                      OperationCase{Op::Multiply, 0, 3, 3, 3, 0}, OperationCase{Op::Divide, 2, 5, 4, 2, 3},
                      OperationCase{Op::Divide, 3, 6, 5, 2, 4}, OperationCase{Op::Divide, 3, 2, 1, 1, 2},
                      OperationCase{Op::Divide, 2, 1, 1, 1, 1}, OperationCase{Op::Divide, 1, 4, 4, 4, 0},
                      OperationCase{Op::Divide, 0, 3, 2, 1, 3}, OperationCase{Op::Divide, -2, 3, 2, 1, 4}));

TEST(PlayerSantaTest, EachGrowthStepPulsesTheCounterAndShowsTheNewSize) {
    HerdRig rig;
    rig.StartHerd();
    rig.santa->Add(3);
    for (int expected = 4; expected <= 6; ++expected) {
        EXPECT_EQ(rig.Size(), expected);
        EXPECT_EQ(rig.label->text, std::to_string(expected));
        EXPECT_TRUE(rig.tween->IsPlaying());
        EXPECT_EQ(rig.LightPulses(), expected - 3);
        // Once the tween is stopped by hand, a tween found playing in the next round proves that a
        // new step started it. After the loop no step is left to do so.
        rig.tween->Stop();
        rig.Frames(1);
    }
    EXPECT_FALSE(rig.tween->IsPlaying());
}

TEST(PlayerSantaTest, NewDeerAppearAtTheSleighAndShrinkingRemovesTheNewest) {
    HerdRig rig;
    rig.StartHerd();
    rig.sleigh->SetPosition({3.0f, 0.0f, -7.0f});
    rig.santa->Add(1);
    // Both references are taken while the roster holds four, so they point at indices 3 and 2.
    // Alive then shows that the shrink took the back entry and spared the one before it.
    const Ref<SceneNode> newest = rig.santa->instantiatedList.back();
    const Ref<SceneNode> older = rig.santa->instantiatedList[2];
    EXPECT_EQ(newest->Position(), (Vec3{3.0f, 0.0f, -7.0f}));
    EXPECT_EQ(newest->Rotation(), Quat::Identity());
    rig.Frames(1);
    rig.santa->Subtract(1);
    rig.Frames(1);
    EXPECT_FALSE(newest.Alive());
    EXPECT_TRUE(older.Alive());
    rig.santa->Subtract(10);
    // Nine of the ten steps are still due after the call, and 12 frames outlast them.
    rig.Frames(12);
    ASSERT_EQ(rig.Roster(), 1u);
    EXPECT_EQ(rig.santa->instantiatedList[0].Get(), rig.sleigh);
}

TEST(PlayerSantaTest, SequencesInFlightKeepTheirOwnStepCounts) {
    HerdRig rig;
    rig.StartHerd();
    rig.santa->Add(3);       // 3 -> 4 at once
    rig.santa->Multiply(2);  // called at 4: exactly 4 steps, whatever Add adds meanwhile
    EXPECT_EQ(rig.Size(), 5);
    // Each sequence does one step in this frame, taking 5 to 7. Add then has one step left and
    // Multiply two, which gives the final 10.
    rig.Frames(1);
    EXPECT_EQ(rig.Size(), 7) << "the two sequences interleave step by step";
    rig.Frames(10);
    EXPECT_EQ(rig.Size(), 3 + 3 + 4);
    EXPECT_EQ(rig.Roster(), 10u);
}

TEST(PlayerSantaTest, RowsFollowTheRosterSize) {
    // An even roster above zero gives half its count, an odd one gives half rounded up plus one,
    // and an empty one gives 1. A roster of 6 has 3 rows but one of 7 has 5, so the rows do not
    // rise steadily.
    const int expected[] = {1, 2, 1, 3, 2, 4, 3, 5, 4, 6, 5, 7};
    HerdRig rig;
    for (int c = 0; c < 12; ++c) {
        rig.santa->instantiatedList.assign(static_cast<size_t>(c), Ref<SceneNode>(*rig.sleigh));
        EXPECT_EQ(rig.santa->Rows(), expected[c]) << "roster of " << c;
    }
}

TEST(PlayerSantaTest, DestroyAllTakesTheSleighTooAndLeavesTheSize) {
    HerdRig rig;
    rig.StartHerd();
    // The list is copied first because DestroyAll empties it, and the copies are needed to ask
    // each member whether it is still alive.
    std::vector<Ref<SceneNode>> members = rig.santa->instantiatedList;
    rig.santa->DestroyAll();
    EXPECT_EQ(rig.Roster(), 0u);
    EXPECT_EQ(rig.Size(), 3);
    LogCapture log;
    rig.Frames(2);  // an empty roster: no formation pass, no error
    for (const auto& member : members) EXPECT_FALSE(member.Alive());
    EXPECT_EQ(log.ErrorCount(), 0);
    rig.santa->Subtract(1);  // nothing left to remove: a logged error, never the sleigh or a crash
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(rig.Size(), 3);
}

TEST(PlayerSantaTest, StepCountsNeverOverflow) {
    struct Case {
        int size, value, multiplySteps, divideSteps;
    };
    // Multiplying 3 by 1000000000 would need 2999999997 steps, which is above INT_MAX, so the
    // count is capped there. Dividing INT_MAX by -1 would need twice INT_MAX and is capped in the
    // same way.
    const Case cases[] = {
        {3, 2, 3, 2},       {3, 1000000000, INT_MAX, 3}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX - 1},
        {3, INT_MIN, 0, 3}, {INT_MAX, -1, 0, INT_MAX},   {5, 0, 0, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerSanta::MultiplySteps(c.size, c.value), c.multiplySteps) << c.size << " x " << c.value;
        EXPECT_EQ(PlayerSanta::DivideSteps(c.size, c.value), c.divideSteps) << c.size << " / " << c.value;
    }
    HerdRig rig;
    rig.StartHerd();
    rig.santa->Multiply(1000000000);
    rig.Frames(3);
    EXPECT_EQ(rig.Size(), 7) << "a huge factor grows the herd one deer per step, never a negative count";
}

TEST(PlayerSantaTest, ASequenceStopsWhenThePlayerIsDestroyed) {
    HerdRig rig;
    rig.StartHerd();
    // Four of the five steps are still due when the player is destroyed, and the six frames below
    // would be enough to run them.
    rig.santa->Add(5);
    LogCapture log;
    rig.engine.Destroy(*rig.head);
    rig.engine.Destroy(rig.counter->Owner());
    rig.Frames(6);
    EXPECT_EQ(rig.engine.scheduler.PendingCount(), 0u);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(PlayerSantaTest, TheCounterFloatsAboveItsTargetWithoutTurning) {
    HerdRig rig;
    rig.head->Node().SetPosition({2.0f, 1.0f, 9.0f});
    rig.head->Node().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
    rig.Frames(1);
    const SceneNode& counter = rig.counter->Node();
    // The counter sits 4 above the head, 1 + 4 = 5, and the head's quarter turn does not reach its
    // rotation.
    EXPECT_EQ(counter.Position(), (Vec3{2.0f, 5.0f, 9.0f}));
    EXPECT_EQ(counter.Rotation(), Quat::Identity());
}

}  // namespace
}  // namespace sleigh

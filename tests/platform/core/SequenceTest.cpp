/*
 * These tests drive coroutine sequences on a behaviour inside a real engine. Each test starts a
 * sequence with a plain call, advances time with RunFrame or RunFrames, and reads what the
 * sequence wrote through the pointers it was given. Those targets are locals of the test, so they
 * must outlive the frames that resume the sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Sequence.h"

namespace sleigh {
namespace {

class Stepper : public Behaviour {
public:
    RealTimeSequence Count(int steps, std::vector<int>* out, int tag) {
        for (int i = 0; i < steps; ++i) {
            out->push_back(tag);
            co_await WaitRealSeconds(0.01);
        }
    }
    RealTimeSequence Fail(std::vector<int>* out) {
        out->push_back(1);
        co_await WaitRealSeconds(0.01);
        throw IndexOutOfRange("step two");
    }
    FrameSequence Frames(int* counter) {
        while (true) {
            ++*counter;
            co_await NextFrame();
        }
    }
    FrameSequence Scaled(bool* done) {
        co_await WaitScaledSeconds(1.0);
        *done = true;
    }
    void Poke() { ++pokes; }
    int pokes = 0;
};

class SequenceTest : public ::testing::Test {
protected:
    // Declared before stepper because stepper's initializer creates its object through this
    // engine.
    Engine engine;
    Stepper& stepper = engine.CreateObject("S").AddComponent<Stepper>();
};

TEST_F(SequenceTest, FirstStepRunsInsideTheCallThenOnePerFrame) {
    std::vector<int> out;
    stepper.Count(3, &out, 1);
    EXPECT_EQ(out.size(), 1u);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(out.size(), 2u);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(out.size(), 3u);
    // The third wait is still pending here: one more frame resumes the loop, finds no step left
    // and ends the sequence, which empties the scheduler.
    engine.RunFrames(3);
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(engine.scheduler.PendingCount(), 0u);
}

TEST_F(SequenceTest, RealTimePausesIgnoreTheTimeScaleAndWaitTheirLength) {
    std::vector<int> out;
    engine.time.timeScale = 0.0f;
    stepper.Count(2, &out, 1);
    engine.RunFrame(0.005);  // 5 ms: not yet
    EXPECT_EQ(out.size(), 1u);
    // Two frames of 5 ms add up to exactly the 10 ms pause, so reaching the length is enough to
    // resume.
    engine.RunFrame(0.005);
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(SequenceTest, SequencesInterleaveStepByStep) {
    std::vector<int> out;
    stepper.Count(3, &out, 1);
    stepper.Count(2, &out, 2);
    // The two calls push 1, 2; the first frame pushes 1, 2 again; the second pushes only 1, since
    // the other sequence has used its two steps.
    engine.RunFrames(3);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 1, 2, 1}));
}

TEST_F(SequenceTest, AnErrorEndsOnlyItsSequence) {
    LogCapture log;
    std::vector<int> out, other;
    stepper.Fail(&out);
    stepper.Count(3, &other, 7);
    engine.RunFrames(3);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(other.size(), 3u);
    EXPECT_TRUE(log.Contains("step two"));
    EXPECT_TRUE(log.Contains("S (Stepper)"));
}

TEST_F(SequenceTest, RealTimeSequenceStopsWhenItsObjectIsGone) {
    std::vector<int> out;
    stepper.Count(5, &out, 1);
    engine.Destroy(stepper.Owner());
    engine.RunFrame(1.0 / 60);  // the object lives to the end of this frame, so one more step runs
    EXPECT_EQ(out.size(), 2u);
    engine.RunFrames(4);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(engine.scheduler.PendingCount(), 0u);
}

TEST_F(SequenceTest, FrameSequenceStopsOnDeactivationAndOnStopAll) {
    int frames = 0;
    stepper.Frames(&frames);
    engine.RunFrames(2);
    EXPECT_EQ(frames, 3);
    stepper.Owner().SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(frames, 3);
    stepper.Owner().SetActive(true);
    stepper.Frames(&frames);
    engine.RunFrame(1.0 / 60);
    // Reactivation does not revive the old sequence: the new call makes 4 and the frame makes 5,
    // where two live sequences would give 6.
    EXPECT_EQ(frames, 5);
    stepper.StopAllSequences();
    engine.RunFrames(2);
    EXPECT_EQ(frames, 5);
}

TEST_F(SequenceTest, ScaledWaitsStandStillAtTimeScaleZero) {
    bool done = false;
    stepper.Scaled(&done);
    // Set after the wait has begun, so the wait must follow the scale as it changes.
    engine.time.timeScale = 0.0f;
    engine.RunFrames(120);
    EXPECT_FALSE(done);
    engine.time.timeScale = 1.0f;
    engine.RunFrames(61);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace sleigh

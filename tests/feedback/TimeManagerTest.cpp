/*
 * Checks how the game's time scale is set, held and given back: by direct calls, by short stops
 * and slow motions that run over frames, and by pauses and hides that hold time at zero. A test
 * starts an effect on the fixture's manager, runs frames of fixed length and compares the global
 * scale and fixed step with values worked out by hand. Scale and step are static state that
 * outlives a manager, so what one effect leaves behind is what the next one meets.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "GameRig.h"
#include "feedback/TimeManager.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/Time.h"
#include "platform/math/AnimationCurve.h"

namespace sleigh {
namespace {

using testing::kFrame;

class TimeManagerTest : public testing::GameTest {
protected:
    // The linear default curve makes progress equal to the share of the duration that has passed,
    // which lets the tests work out the expected scales by hand.
    TimeManagerTest() {
        manager.defaultCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        engine.RunFrame(kFrame);  // effects start inside a running game, with a frame time
    }
    static void ExpectTime(float scale, const char* when) {
        // The step has to follow the scale, so that a scale of 0.5 gives a step of 0.01 and a
        // frozen game a step of 0.
        EXPECT_FLOAT_EQ(Time::Scale(), scale) << when;
        EXPECT_FLOAT_EQ(Time::FixedStep(), scale * 0.02f) << when;
    }

    // Initialised after the base class has built the engine and before the constructor body sets
    // the curve. The reference is of no use once a test destroys the manager's object.
    TimeManager& manager = engine.CreateObject("TimeManager").AddComponent<TimeManager>();
};

TEST_F(TimeManagerTest, SetTimeKeepsTheFixedStepInProportion) {
    struct Case {
        float requested, scale;
    };
    // A negative request is clamped to 0, while 2 passes through: a scale above 1 is allowed.
    const Case cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {2.0f, 2.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        TimeManager::SetTime(c.requested);
        ExpectTime(c.scale, "SetTime");
    }
    TimeManager::ResetTime();
    ExpectTime(1.0f, "ResetTime");
}

// A paused game may be closed without another frame: what is unsaved is written as it pauses.
TEST_F(TimeManagerTest, PausingTheGameWritesUnsavedPreferences) {
    engine.Prefs().SetInt("COINS", 12);
    TimeManager::HideGame();
    // A second Preferences object reads the same file, so the value must have reached the disk and
    // not just memory.
    EXPECT_EQ(Preferences(engine.Prefs().File()).GetInt("COINS"), 12);
    EXPECT_FALSE(engine.Prefs().Dirty());
    TimeManager::ShowGame();
}

TEST_F(TimeManagerTest, SmallStopHoldsItsScaleForScaledSecondsThenResets) {
    manager.SmallStop(0.1f, 0.2f);
    // 0.1 s of game time at scale 0.2 is 0.5 s of real time: 30 frames.
    for (int frame = 1; frame <= 29; ++frame) {
        engine.RunFrame(kFrame);
        ExpectTime(0.2f, "during the stop");
    }
    // The loop stops one frame short of the 30 and this goes one past them, so rounding in the
    // summed frame times cannot decide the result.
    engine.RunFrames(2, kFrame);
    ExpectTime(1.0f, "after the stop");
}

TEST_F(TimeManagerTest, AFreezeIsHeldForItsDurationInRealTime) {
    // At scale 0 no scaled time passes, so a stop counted in game time would never end. Counted in
    // real time, 0.25 s is 15 frames: still frozen after 14, over after 16.
    manager.SmallStop(0.25f, 0.0f);
    engine.RunFrames(14, kFrame);
    ExpectTime(0.0f, "frozen");
    engine.RunFrames(2, kFrame);
    ExpectTime(1.0f, "after the freeze");
}

TEST_F(TimeManagerTest, SlowMotionRisesAlongTheCurveAndEndsAtExactlyOne) {
    // Reaches 1 at half the duration, so it gains twice as much per frame as the default curve.
    const AnimationCurve quick = AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
    struct Case {
        const AnimationCurve* curve;
        float progressPerFrame;  ///< curve value gained per frame at the start
    };
    const Case cases[] = {{nullptr, 1.0f / 60}, {&quick, 2.0f / 60}};
    for (const Case& c : cases) {
        // The frame run at full scale gives the first step of the effect a delta of 1/60 s.
        // Starting straight from the previous case's state could give another delta and so another
        // first scale.
        TimeManager::ResetTime();
        engine.RunFrame(kFrame);
        manager.StartSlowMotionWithCurve(1.0f, 0.2f, c.curve);
        // The start call already applies one step: 0.2 + 0.8 / 60 is about 0.213 with the default
        // curve, and 0.2 + 0.8 * 2 / 60 about 0.227 with the quick one.
        EXPECT_NEAR(Time::Scale(), 0.2f + 0.8f * c.progressPerFrame, 1e-4f);
        float previous = Time::Scale();
        int frames = 0;
        // The limit of 600 frames turns an effect that never ends into a failed check below
        // instead of a hang.
        while (Time::Scale() < 1.0f && frames < 600) {
            engine.RunFrame(kFrame);
            ++frames;
            EXPECT_GE(Time::Scale(), previous);
            EXPECT_FLOAT_EQ(Time::FixedStep(), Time::Scale() * 0.02f);
            previous = Time::Scale();
        }
        // Progress counts scaled time, so the effect outlasts its duration in real time.
        EXPECT_GT(frames, c.curve ? 30 : 60);
        EXPECT_LT(frames, 600);
        // The quick curve is at 1 halfway through, so its effect can still be running when the
        // loop ends; 30 frames at full scale cover the remaining half second.
        engine.RunFrames(30, kFrame);
        ExpectTime(1.0f, "after the slow motion");
    }
}

TEST_F(TimeManagerTest, AShortStopStartedDuringSlowMotionCancelsIt) {
    manager.StartSlowMotionWithCurve(1.0f, 0.2f, nullptr);
    engine.RunFrames(5, kFrame);
    manager.SmallStop(0.1f, 0.5f);
    // 0.1 s at scale 0.5 is 0.2 s of real time, 12 frames. After 11 the stop still holds, and two
    // more take it past its end.
    engine.RunFrames(11, kFrame);
    ExpectTime(0.5f, "the slow motion no longer writes the scale");
    engine.RunFrames(2, kFrame);
    ExpectTime(1.0f, "the short stop's own reset");
}

TEST_F(TimeManagerTest, ASlowMotionStartedDuringAShortStopOverwritesIt) {
    manager.SmallStop(1.0f, 0.1f);
    engine.RunFrames(3, kFrame);
    manager.StartSlowMotionWithCurve(0.2f, 0.5f, nullptr);
    EXPECT_GT(Time::Scale(), 0.5f);
    // The scale does not fall below 0.5, so 0.2 s of game time takes at most 0.4 s, 24 frames.
    engine.RunFrames(40, kFrame);
    ExpectTime(1.0f, "after the slow motion");
    // The cancelled stop would reset within one more second of game time; it never does.
    Time::SetScale(0.7f);
    // 120 frames at 0.7 are 1.4 s of game time, more than the stop's whole second. The odd value
    // 0.7 would show a write from either effect.
    engine.RunFrames(120, kFrame);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.7f);
}

TEST_F(TimeManagerTest, SlowMotionWithoutAnyCurveFailsAfterCancellingTheRunningEffect) {
    // A null curve falls back to the default, and an empty default counts as no curve at all.
    manager.defaultCurve = AnimationCurve();
    manager.SmallStop(0.1f, 0.3f);
    LogCapture log;
    manager.StartSlowMotionWithCurve(1.0f, 0.2f, nullptr);
    EXPECT_TRUE(log.Contains("null reference"));
    // The stop would have reset after 0.1 / 0.3 s, about 20 frames, so 120 show that it is really
    // cancelled.
    engine.RunFrames(120, kFrame);
    ExpectTime(0.3f, "nothing resets the cancelled stop");
}

TEST_F(TimeManagerTest, DestroyingTheManagerEndsTheEffectWithoutRestoring) {
    manager.SmallStop(0.1f, 0.25f);
    engine.Destroy(manager.Owner());
    // Far beyond the 24 frames after which the stop would have reset the scale.
    engine.RunFrames(120, kFrame);
    ExpectTime(0.25f, "left as last set");
}

TEST(TimeManagerTemplateTest, TheTemplatesSlowMotionCanBeStartedFromContent) {
    testing::GameRig rig;
    Engine& engine = rig.engine;
    SceneObject& object = rig.Instantiate("templates/time_manager.json");
    engine.RunFrame(kFrame);
    // The arguments go by position, as content passes them: the duration, then the lowest scale.
    const nlohmann::json args = {1.0, 0.2};
    engine.Registry().Call(*object.GetComponent<TimeManager>(), "StartSlowMotion", &args);
    EXPECT_NEAR(Time::Scale(), 0.2f + 0.8f / 60.0f, 1e-4f);
    // Even if the scale stayed at 0.2, one second of game time would take 5 s, 300 frames.
    engine.RunFrames(400, kFrame);
    EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::FixedStep(), 0.02f);
}

}  // namespace
}  // namespace sleigh

namespace sleigh {
namespace {

/// A pause and a hide hold time each; time comes back, at the scale it had or that an effect set
/// meanwhile, only once neither holds.
TEST_F(TimeManagerTest, APauseAndAHideEachHoldTimeUntilBothAreOver) {
    enum Step { PAUSE, UNPAUSE, HIDE, SHOW, SET_HALF };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        float scaleAfter;
    };
    const Case cases[] = {
        {"pause, unpause", {PAUSE, UNPAUSE}, 0.8f},
        {"pause, hide, show", {PAUSE, HIDE, SHOW}, 0.0f},
        {"pause, hide, show, unpause", {PAUSE, HIDE, SHOW, UNPAUSE}, 0.8f},
        {"hide, pause, show", {HIDE, PAUSE, SHOW}, 0.0f},
        {"hide, pause, unpause", {HIDE, PAUSE, UNPAUSE}, 0.0f},
        {"hide, pause, unpause, show", {HIDE, PAUSE, UNPAUSE, SHOW}, 0.8f},
        {"an effect sets its scale while paused", {PAUSE, SET_HALF, UNPAUSE}, 0.5f},
        {"a second pause is the same pause", {PAUSE, PAUSE, UNPAUSE}, 0.8f},
    };
    for (const Case& c : cases) {
        // 0.8 differs from the normal scale of 1, so a case shows whether the earlier scale came
        // back or time was just reset.
        TimeManager::SetTime(0.8f);
        for (const Step step : c.steps) {
            switch (step) {
                case PAUSE:
                    TimeManager::Pause();
                    break;
                case UNPAUSE:
                    TimeManager::Unpause();
                    break;
                case HIDE:
                    TimeManager::HideGame();
                    break;
                case SHOW:
                    TimeManager::ShowGame();
                    break;
                case SET_HALF:
                    TimeManager::SetTime(0.5f);
                    break;
            }
            // Checked after each step: a scale set during a hold, such as the 0.5 above, must wait
            // and not show until the hold is over.
            if (TimeManager::TimeHeld()) EXPECT_FLOAT_EQ(Time::Scale(), 0.0f) << c.name;
        }
        EXPECT_FLOAT_EQ(Time::Scale(), c.scaleAfter) << c.name;
        if (c.scaleAfter > 0.0f) ExpectTime(c.scaleAfter, c.name);
        // Some cases end with time still held. Releasing both holds lets the next case's SetTime
        // take effect at once.
        TimeManager::Unpause();
        TimeManager::ShowGame();
    }
}

TEST_F(TimeManagerTest, ASlowMotionHoldsWhilePausedAndGoesOnAfter) {
    manager.StartSlowMotion(1.0f, 0.2f);
    engine.RunFrames(10, kFrame);
    const float before = Time::Scale();
    TimeManager::Pause();
    // Two seconds of frames, twice the effect's duration, so progress that ignored the pause would
    // be plain to see.
    engine.RunFrames(120, kFrame);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
    TimeManager::Unpause();
    EXPECT_FLOAT_EQ(Time::Scale(), before) << "the effect did not run on during the pause";
    engine.RunFrames(600, kFrame);
    ExpectTime(1.0f, "the effect ends after the pause");
}

}  // namespace
}  // namespace sleigh

/*
 * Feeds scripted drags to the swipe detector, once as touches and once as the mouse, and checks
 * which directions are reported and on which frame. A drag is spread over frames by the rig, the
 * engine replays it, and the listener records each event. The threshold is 15 % of the screen
 * width, and after a firing the distance is measured anew from that point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameRig.h"
#include "platform/core/Engine.h"
#include "ui/SwipeDetector.h"

namespace sleigh {
namespace {

using Direction = SwipeDetector::SwipeDirection;
using testing::kFrame;

// Keeps directions and frame numbers side by side: entry i of both lists belongs to the same
// event.
class SwipeListener : public Behaviour {
public:
    std::vector<Direction> heard;
    std::vector<long> frames;
    void OnSwipe(Direction direction) {
        heard.push_back(direction);
        frames.push_back(Engine::Current().time.frameCount);
    }
};

/// A drag from `from` to `to` in `steps` equal moves: down at frame 1, one move per frame, up after.
struct Drag {
    Vec2 from;
    Vec2 to;
    int steps = 1;
    // One frame for the press, one for each step, then the release: with 1 step the release is
    // frame 3, with 40 steps frame 42.
    long UpFrame() const { return steps + 2; }
};

/// On the game rig, a detector with a listener, fed a scripted drag as touches (mobile) or as the mouse
/// (desktop).
struct SwipeRig : testing::GameRig {
    SwipeRig() {
        SceneObject& object = engine.CreateObject("Swipes");
        detector = &object.AddComponent<SwipeDetector>();
        listener = &object.AddComponent<SwipeListener>();
        detector->Swipe.Register(listener, &SwipeListener::OnSwipe);
    }

    // Must be called before the engine runs, since the script begins at frame 1.
    void Script(const Drag& drag, int screenWidth, bool mobile) {
        input.SetScreen(screenWidth, 1920, mobile);
        const long up = drag.UpFrame();
        for (long frame = 1; frame <= up; ++frame) {
            // Frame 1 gives 0, and the cap holds the release frame at the end point. With 40
            // steps, frame 17 gives 16 / 40 = 0.4, which is 160 px of a 400 px drag.
            const float progress = static_cast<float>(std::min<long>(frame - 1, drag.steps)) / drag.steps;
            const Vec2 at = drag.from + (drag.to - drag.from) * progress;
            if (mobile) {
                input.Touch(frame, PhaseAt(frame, up), at);
            } else {
                input.MouseAt(frame, at);
            }
        }
        // Held for up - 1 frames from frame 1, so the button is first seen as released on frame
        // up, the same frame on which a touch ends.
        if (!mobile) input.Hold(1, up - 1);
    }
    static TouchPhase PhaseAt(long frame, long up) {
        if (frame == 1) return TouchPhase::Began;
        return frame == up ? TouchPhase::Ended : TouchPhase::Moved;
    }

    SwipeDetector* detector = nullptr;
    SwipeListener* listener = nullptr;
};

const bool kPaths[] = {true, false};  // touch on a phone, mouse elsewhere

TEST(SwipeDetectorTest, OneShortDragFiresOnceInTheDirectionOfTheLongerTravel) {
    const struct {
        Vec2 travel;
        std::vector<Direction> expected;
    } cases[] = {
        {{162.0f, 0.0f}, {}},  // 15 % of 1080 px is 162 px, and the test is strict
        {{163.0f, 0.0f}, {Direction::Right}},
        {{-163.0f, 10.0f}, {Direction::Left}},
        {{0.0f, 163.0f}, {Direction::Up}},
        {{30.0f, -163.0f}, {Direction::Down}},
        {{200.0f, 200.0f}, {Direction::Right}},  // equal travel counts as horizontal
        {{-200.0f, 200.0f}, {Direction::Left}},
        {{-200.0f, -200.0f}, {Direction::Left}},
    };
    for (const bool mobile : kPaths) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (mobile ? "touch " : "mouse ") << c.travel.x << "," << c.travel.y);
            // A new rig for each case, so that neither the frame count nor an earlier drag carries
            // over.
            SwipeRig rig;
            const Vec2 start{500.0f, 900.0f};
            rig.Script({start, start + c.travel, 1}, 1080, mobile);
            // The release comes on frame 3, so five frames also leave room for a wrong late event.
            rig.engine.RunFrames(5, kFrame);
            EXPECT_FLOAT_EQ(rig.detector->minDistanceForSwipe, 162.0f);
            EXPECT_EQ(rig.listener->heard, c.expected);
        }
    }
}

TEST(SwipeDetectorTest, ALongDragFiresEachTimeItPassesTheThresholdFromTheLastFiring) {
    for (const bool mobile : kPaths) {
        SCOPED_TRACE(mobile ? "touch" : "mouse");
        SwipeRig rig;
        // 400 px to the left in 40 moves of 10 px on a 1000 px screen: the threshold is 150 px.
        const Drag drag{{700.0f, 500.0f}, {300.0f, 500.0f}, 40};
        rig.Script(drag, 1000, mobile);
        rig.engine.RunFrames(static_cast<int>(drag.UpFrame()) + 2, kFrame);
        // The third stretch is only 80 px, from 320 to 400, so there is no third event. At frame
        // 16 the travel is exactly 150 px, which the strict test rejects, so the first firing
        // comes one move later.
        EXPECT_EQ(rig.listener->heard, (std::vector<Direction>{Direction::Left, Direction::Left}));
        // 160 px after the press (frame 17), then 160 px after that firing point (frame 33).
        EXPECT_EQ(rig.listener->frames, (std::vector<long>{17, 33}));
    }
}

TEST(SwipeDetectorTest, DetectionAfterReleaseFiresAtMostOnceWhenLifted) {
    for (const bool mobile : kPaths) {
        SCOPED_TRACE(mobile ? "touch" : "mouse");
        SwipeRig rig;
        rig.detector->detectSwipeAfterRelease = true;
        const Drag drag{{700.0f, 500.0f}, {300.0f, 500.0f}, 40};
        rig.Script(drag, 1000, mobile);
        // Stops on the last frame before the release, when the whole 400 px have been covered and
        // nothing may have fired yet.
        rig.engine.RunFrames(static_cast<int>(drag.UpFrame()) - 1, kFrame);
        EXPECT_TRUE(rig.listener->heard.empty());
        rig.engine.RunFrames(3, kFrame);
        // The same drag gives two events when detected during the movement, but only one here,
        // because the distance is judged once, at the release.
        EXPECT_EQ(rig.listener->heard, (std::vector<Direction>{Direction::Left}));
        EXPECT_EQ(rig.listener->frames, (std::vector<long>{drag.UpFrame()}));
    }
}

TEST(SwipeDetectorTest, AFailingListenerIsLoggedAndTheNextSwipeIsMeasuredFromTheFiringPoint) {
    SwipeRig rig;
    // Added next to the recording handler, so each firing both notes its frame and meets the
    // exception.
    rig.detector->Swipe.Register(rig.listener, [](Direction) { throw std::runtime_error("listener broke"); });
    LogCapture log;
    const Drag drag{{700.0f, 500.0f}, {300.0f, 500.0f}, 40};
    rig.Script(drag, 1000, true);
    rig.engine.RunFrames(static_cast<int>(drag.UpFrame()) + 2, kFrame);
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("listener broke"));
    // Same frames as without a failure: the exception must not keep the detector from moving its
    // starting point, or it would fire again on frame 18.
    EXPECT_EQ(rig.listener->frames, (std::vector<long>{17, 33}));
}

TEST(SwipeDetectorTest, TheThresholdFollowsTheScreenWidthEveryFrame) {
    SwipeRig rig;
    // The width goes up and then down, giving 162, 288 and 60 px, so a threshold computed only
    // once or only raised would fail.
    for (const int width : {1080, 1920, 400}) {
        rig.input.SetScreen(width, 1000, true);
        rig.engine.RunFrame(kFrame);
        EXPECT_FLOAT_EQ(rig.detector->minDistanceForSwipe, static_cast<float>(width) * 0.15f);
    }
}

}  // namespace
}  // namespace sleigh

/*
 * Scripts pointer, key, axis, touch and mouse input by frame number, polls it into snapshots and
 * checks what each polled frame reports. Frames count from 1, and a span of n frames starting at s
 * covers s to s + n - 1. Input may be scripted ahead or set live between polls; a finished run can
 * be written to JSON and replayed. The last tests cover rejected calls, the highest frame number
 * and malformed recordings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/ScriptedInput.h"

namespace sleigh {
namespace {

// The pointer's share of one snapshot: down and up are edges seen in a single frame, held is the
// state in that frame. Down and up can both be true when a release and a new press fall together.
struct PointerFrame {
    bool down;
    bool up;
    bool held;
};

// Polls frames 1 to last in order, so frame f ends up at index f - 1. One snapshot is reused
// throughout, which means an edge left over from the previous poll would show up as a wrong
// result.
std::vector<PointerFrame> PointerFrames(ScriptedInput& input, long last) {
    std::vector<PointerFrame> frames;
    InputSnapshot snapshot;
    for (long f = 1; f <= last; ++f) {
        input.Poll(f, snapshot);
        frames.push_back({snapshot.pointerDown, snapshot.pointerUp, snapshot.pointerHeld});
    }
    return frames;
}

// Expects exactly one press and one release. The held range is half open: the pointer is held from
// downAt on, and is already up in frame upAt.
void ExpectPointer(const std::vector<PointerFrame>& frames, long downAt, long upAt) {
    for (long f = 1; f <= static_cast<long>(frames.size()); ++f) {
        const PointerFrame& p = frames[static_cast<size_t>(f - 1)];
        EXPECT_EQ(p.down, f == downAt) << "frame " << f;
        EXPECT_EQ(p.up, f == upAt) << "frame " << f;
        EXPECT_EQ(p.held, f >= downAt && f < upAt) << "frame " << f;
    }
}

TEST(ScriptedInputTest, HoldIsDownThenHeldThenUp) {
    ScriptedInput input;
    // Three frames from 5 are 5, 6 and 7, so the up edge comes in frame 8.
    input.Hold(5, 3);
    ExpectPointer(PointerFrames(input, 12), 5, 8);
}

TEST(ScriptedInputTest, PressHoldsUntilRelease) {
    ScriptedInput input;
    input.Press(2).Release(9);
    ExpectPointer(PointerFrames(input, 12), 2, 9);
    ScriptedInput forever;
    forever.Press(3);
    // A press with no release stays held for as long as the script is polled.
    EXPECT_TRUE(PointerFrames(forever, 500).back().held);
}

TEST(ScriptedInputTest, EdgesFollowTheState) {
    ScriptedInput input;
    // Hold covers frames 3 and 4 and releases in 5. Press(4) falls inside it and adds no edge;
    // Press(5) meets that release, so frame 5 has both edges and stays held until 8.
    input.Hold(3, 2).Press(4).Press(5).Release(8).Release(10);
    const std::vector<PointerFrame> f = PointerFrames(input, 11);
    EXPECT_FALSE(f[3].down);                         // frame 4: already held, no second down
    EXPECT_TRUE(f[4].up && f[4].down && f[4].held);  // frame 5: released and pressed again
    EXPECT_TRUE(f[7].up && !f[7].held);              // frame 8
    EXPECT_FALSE(f[9].up);                           // frame 10: nothing to release
}

TEST(ScriptedInputTest, KeyIsAnyKeyDownThenHeld) {
    ScriptedInput input;
    input.Key(4, 2);
    InputSnapshot s;
    for (long f = 1; f <= 8; ++f) {
        input.Poll(f, s);
        EXPECT_EQ(s.anyKeyDown, f == 4) << f;
        EXPECT_EQ(s.anyKeyHeld, f == 4 || f == 5) << f;
        // Keys must not leak into the pointer, though the pointer does count as a key.
        EXPECT_FALSE(s.pointerHeld);
    }
}

TEST(ScriptedInputTest, PointerCountsAsAnyKeyAndAsTheMouseOnDesktop) {
    ScriptedInput input;
    input.Hold(2, 2);
    InputSnapshot s;
    input.Poll(2, s);
    EXPECT_TRUE(s.anyKeyDown && s.anyKeyHeld && s.mouseLeftHeld);
    // The screen changes in the middle of the hold on frames 2 and 3. The next poll reports it as
    // mobile, where the held pointer no longer counts as the left mouse button.
    input.SetScreen(1080, 1920, true);
    input.Poll(3, s);
    EXPECT_TRUE(s.anyKeyHeld);
    EXPECT_FALSE(s.mouseLeftHeld);
    EXPECT_EQ(s.screenWidth, 1080);
    EXPECT_EQ(s.screenHeight, 1920);
    EXPECT_TRUE(s.isMobile);
}

TEST(ScriptedInputTest, AxisSpansReplaceWhatTheyCover) {
    ScriptedInput input;
    // The first span covers frames 2 to 7. The second cuts out 4 and 5, and the first resumes at 6
    // instead of ending there. The value 7 is clamped to 1.
    input.Axis(2, 6, 1.0f).Axis(4, 2, -0.5f).Axis(10, 1, 7.0f);
    const float expected[] = {0.0f, 1.0f, 1.0f, -0.5f, -0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    InputSnapshot s;
    for (long f = 1; f <= 11; ++f) {
        input.Poll(f, s);
        EXPECT_FLOAT_EQ(s.verticalAxis, expected[f - 1]) << "frame " << f;
    }
}

TEST(ScriptedInputTest, TouchesBelongToTheirFrameAndMousePersists) {
    ScriptedInput input;
    input.Touch(3, TouchPhase::Began, {10, 20}, 1).Touch(3, TouchPhase::Moved, {5, 5}, 2);
    input.Touch(4, TouchPhase::Ended, {11, 21}, 1);
    input.MouseAt(2, {100, 200}).MouseAt(6, {1, 2});
    InputSnapshot s;
    input.Poll(3, s);
    ASSERT_EQ(s.touchCount, 2);
    EXPECT_EQ(s.touches[0].fingerId, 1);
    EXPECT_EQ(s.touches[0].position, (Vec2{10, 20}));
    EXPECT_EQ(s.touches[1].phase, TouchPhase::Moved);
    // A touch that began in this frame counts as a key going down; the Ended touch in frame 4
    // counts neither as down nor as held.
    EXPECT_TRUE(s.anyKeyDown && s.anyKeyHeld);
    EXPECT_EQ(s.mousePosition, (Vec2{100, 200}));
    input.Poll(4, s);
    EXPECT_EQ(s.touchCount, 1);
    EXPECT_FALSE(s.anyKeyDown || s.anyKeyHeld);
    input.Poll(5, s);
    EXPECT_EQ(s.touchCount, 0);
    input.Poll(7, s);
    EXPECT_EQ(s.mousePosition, (Vec2{1, 2}));
    // Polling backwards works for the mouse: its position is the latest one set at or before the
    // polled frame, and (0, 0) before the first.
    input.Poll(1, s);
    EXPECT_EQ(s.mousePosition, (Vec2{0, 0}));
}

// SetHeld changes a state, not an edge. The following poll compares it with the state before, so
// repeating true gives no second down, and the hold lasts through polls without another call.
TEST(ScriptedInputTest, LiveHeldMakesEdgesAtTheNextPoll) {
    ScriptedInput bot;
    InputSnapshot s;
    bot.Poll(1, s);
    bot.SetHeld(true);
    bot.Poll(2, s);
    EXPECT_TRUE(s.pointerDown && s.pointerHeld);
    bot.SetHeld(true);
    bot.Poll(3, s);
    EXPECT_TRUE(!s.pointerDown && s.pointerHeld);
    bot.Poll(4, s);
    EXPECT_TRUE(s.pointerHeld);
    bot.SetHeld(false);
    bot.Poll(5, s);
    EXPECT_TRUE(s.pointerUp && !s.pointerHeld);
}

void ExpectSameSnapshot(const InputSnapshot& a, const InputSnapshot& b, long frame) {
    EXPECT_EQ(a.pointerDown, b.pointerDown) << frame;
    EXPECT_EQ(a.pointerUp, b.pointerUp) << frame;
    EXPECT_EQ(a.pointerHeld, b.pointerHeld) << frame;
    EXPECT_EQ(a.anyKeyDown, b.anyKeyDown) << frame;
    EXPECT_EQ(a.anyKeyHeld, b.anyKeyHeld) << frame;
    EXPECT_EQ(a.mouseLeftHeld, b.mouseLeftHeld) << frame;
    EXPECT_EQ(a.mousePosition, b.mousePosition) << frame;
    EXPECT_EQ(a.verticalAxis, b.verticalAxis) << frame;
    EXPECT_EQ(a.screenWidth, b.screenWidth) << frame;
    EXPECT_EQ(a.screenHeight, b.screenHeight) << frame;
    EXPECT_EQ(a.isMobile, b.isMobile) << frame;
    // This must stop the helper on a mismatch, because the loop below indexes both touch arrays by
    // a's count.
    ASSERT_EQ(a.touchCount, b.touchCount) << frame;
    for (int i = 0; i < a.touchCount; ++i) {
        EXPECT_EQ(a.touches[i].fingerId, b.touches[i].fingerId) << frame;
        EXPECT_EQ(a.touches[i].position, b.touches[i].position) << frame;
        EXPECT_EQ(a.touches[i].phase, b.touches[i].phase) << frame;
    }
}

TEST(ScriptedInputTest, RecordingReplaysABotRunFrameForFrame) {
    ScriptedInput original;
    original.SetScreen(720, 1280, true);
    original.Hold(3, 4).Key(5, 2).Axis(2, 9, -0.25f).MouseAt(4, {12.5f, 99.0f});
    original.Touch(6, TouchPhase::Stationary, {3.25f, 4.0f}, 2);
    constexpr long kFrames = 40;
    // Slot 0 stays unused so that a frame number is its own index.
    std::vector<InputSnapshot> seen(kFrames + 1);
    for (long f = 1; f <= kFrames; ++f) {
        // Set before the poll so that it acts in the same frame: a press at 18, a release at 27
        // and a press at 36. At 9 the scripted hold has already ended, so letting go changes
        // nothing.
        if (f % 9 == 0) original.SetHeld(f % 2 == 0);  // the bot pressing and letting go
        original.Poll(f, seen[static_cast<size_t>(f)]);
    }
    // Going through text, not just a JSON object, proves that the recording survives being stored.
    // It is taken after the loop, since the live presses are only known by then.
    ScriptedInput replay = ScriptedInput::FromJson(nlohmann::json::parse(original.ToJson().dump()));
    for (long f = 1; f <= kFrames; ++f) {
        InputSnapshot s;
        replay.Poll(f, s);
        ExpectSameSnapshot(s, seen[static_cast<size_t>(f)], f);
    }
}

TEST(ScriptedInputTest, BadScriptCallsAreErrors) {
    ScriptedInput input;
    EXPECT_THROW(input.Press(0), std::invalid_argument);
    EXPECT_THROW(input.Hold(-3, 2), std::invalid_argument);
    EXPECT_THROW(input.Hold(3, 0), std::invalid_argument);
    // The key would come up at frame 1 + kLastFrame, one past the limit.
    EXPECT_THROW(input.Key(1, ScriptedInput::kLastFrame), std::invalid_argument);
    EXPECT_THROW(input.Axis(1, 1, NAN), std::invalid_argument);
    EXPECT_THROW(input.SetScreen(0, 100, false), std::invalid_argument);
    // Fills frame 2 to its capacity, so the next touch there is refused rather than dropped.
    for (int i = 0; i < InputSnapshot::kMaxTouches; ++i) input.Touch(2, TouchPhase::Began, {}, i);
    EXPECT_THROW(input.Touch(2, TouchPhase::Began, {}, 9), std::invalid_argument);
}

// Where long has 32 bits a larger limit wraps to a negative number and every scripting call throws.
TEST(ScriptedInputTest, TheLastFrameIsScriptableWhereLongHas32Bits) {
    EXPECT_LE(ScriptedInput::kLastFrame, std::numeric_limits<int32_t>::max());
    ScriptedInput spans;
    // The end counts too: 1 + (kLastFrame - 1) lands exactly on the limit, while the same length
    // from frame 2 goes one past it.
    EXPECT_NO_THROW(spans.Hold(1, ScriptedInput::kLastFrame - 1));
    EXPECT_THROW(spans.Hold(2, ScriptedInput::kLastFrame - 1), std::invalid_argument);
    EXPECT_THROW(spans.Release(ScriptedInput::kLastFrame + 1), std::invalid_argument);
    ScriptedInput last;
    last.Press(ScriptedInput::kLastFrame);
    InputSnapshot s;
    last.Poll(ScriptedInput::kLastFrame, s);
    EXPECT_TRUE(s.pointerDown);
}

// The message must contain the given fragment, so whoever edits a recording by hand can find the
// bad entry, such as keys[0].
TEST(ScriptedInputTest, BadRecordingsAreErrorsNamingTheProblem) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    const Case cases[] = {
        {R"([1, 2])", "JSON object"},
        {R"({"pointer": {"frame": 1}})", "\"pointer\""},
        {R"({"pointer": [{"frame": 0, "down": true}]})", "frame 0"},
        {R"({"pointer": [{"frame": "x", "down": true}]})", "whole number"},
        {R"({"pointer": [{"frame": 3}]})", "neither down nor up"},
        {R"({"keys": [{"down": true}]})", "keys[0]"},
        {R"({"touches": [{"frame": 1, "phase": "Pinch", "x": 0, "y": 0}]})", "Pinch"},
        {R"({"mouse": [{"frame": 1, "x": "left", "y": 0}]})", "mouse[0]"},
        {R"({"screen": {"width": 0, "height": 10}})", "screen"},
    };
    for (const Case& c : cases) {
        // Only std::invalid_argument is caught. The JSON library's own type errors are of another
        // kind, so FromJson has to report a wrong type, such as a text for a frame, as its own
        // error or the test fails.
        try {
            ScriptedInput::FromJson(nlohmann::json::parse(c.json));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace sleigh

/*
 * Feeds hand-made SDL events to SdlInput and checks the InputSnapshot that the next Poll returns.
 * Events gather between polls, and each Poll turns them into edges, held states, touch phases and
 * an axis value for one frame. Positions come out in pixels with the origin at the bottom left.
 * The code is compiled only when SLEIGH_HAS_WINDOW is defined.
 */
#ifdef SLEIGH_HAS_WINDOW
#include <SDL2/SDL_hints.h>
#include <gtest/gtest.h>

#include <string>

#include "backends/sdl/SdlInput.h"

namespace sleigh {
namespace {

SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Finger coordinates are fractions of the window from 0 to 1, with y growing downwards, unlike the
// mouse events, which use window units.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(bool down, SDL_Scancode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event StickY(Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = value;
    return e;
}

// Sets up a window of 540 by 960 units backed by 1080 by 1920 pixels, so mouse coordinates are
// doubled on the way into a snapshot.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { _input.SetScreenSize(540, 960, 1080, 1920); }  // a 2x high-DPI screen
    // Moves on one frame per call, so a test reads as a run of consecutive frames; the snapshot is
    // fresh each time.
    InputSnapshot Poll() {
        InputSnapshot s;
        _input.Poll(++_frame, s);
        return s;
    }
    SdlInput _input;
    long _frame = 0;
};

TEST_F(SdlInputTest, TurnsOffTouchAndMouseEmulation) {
    // With emulation on, SDL would also send mouse events for a touch and the reverse, and one
    // press would arrive twice.
    EXPECT_EQ(std::string(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS)), "0");
    EXPECT_EQ(std::string(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS)), "0");
}

TEST_F(SdlInputTest, MouseLeftButtonIsThePrimaryPointerInPixelsFromTheBottomLeft) {
    _input.HandleEvent(MouseButton(true, 100, 60));
    InputSnapshot s = Poll();
    EXPECT_TRUE(s.pointerDown && s.pointerHeld && s.mouseLeftHeld && s.anyKeyDown && s.anyKeyHeld);
    // (100, 60) doubles to (200, 120), and 120 from the top is 1800 from the bottom.
    EXPECT_EQ(s.mousePosition, Vec2(200.0f, 1920.0f - 120.0f));
    EXPECT_EQ(s.screenWidth, 1080);
    EXPECT_EQ(s.screenHeight, 1920);

    s = Poll();
    EXPECT_FALSE(s.pointerDown || s.anyKeyDown);
    EXPECT_TRUE(s.pointerHeld);

    _input.HandleEvent(MouseButton(false, 100, 60));
    s = Poll();
    EXPECT_TRUE(s.pointerUp);
    EXPECT_FALSE(s.pointerHeld || s.anyKeyHeld);

    _input.HandleEvent(MouseButton(true, 5, 5, SDL_BUTTON_RIGHT));  // other buttons are keys, not the pointer
    s = Poll();
    EXPECT_TRUE(s.anyKeyDown && s.anyKeyHeld);
    EXPECT_FALSE(s.pointerDown || s.pointerHeld);
}

TEST_F(SdlInputTest, AClickWithinOneFrameIsDownThenUp) {
    _input.HandleEvent(MouseButton(true, 10, 10));
    // Both events arrive before the poll. The release is held back to the next frame, so the game
    // can't miss a quick click.
    _input.HandleEvent(MouseButton(false, 10, 10));
    InputSnapshot s = Poll();
    EXPECT_TRUE(s.pointerDown && s.pointerHeld);
    EXPECT_FALSE(s.pointerUp);
    s = Poll();
    EXPECT_TRUE(s.pointerUp);
    EXPECT_FALSE(s.pointerDown || s.pointerHeld);
}

TEST_F(SdlInputTest, TouchesAreListedWithPhasesAndTheFirstIsThePrimaryPointer) {
    _input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    InputSnapshot s = Poll();
    ASSERT_EQ(s.touchCount, 1);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(s.touches[0].position, Vec2(270.0f, 1440.0f));  // y flipped: the top quarter is high up
    EXPECT_TRUE(s.pointerDown && s.pointerHeld && s.anyKeyDown);
    EXPECT_EQ(s.mousePosition, Vec2(270.0f, 1440.0f));

    _input.HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    _input.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f));
    s = Poll();
    ASSERT_EQ(s.touchCount, 2);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
    // x is 0.5 * 1080 = 540 and y is (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(s.touches[0].position, Vec2(540.0f, 480.0f));
    EXPECT_EQ(s.touches[1].phase, TouchPhase::Began);
    EXPECT_FALSE(s.pointerDown);  // a second finger is not the primary pointer

    _input.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.75f));
    s = Poll();
    // A lifted finger stays listed for one more frame with phase Ended, so the count is still two.
    ASSERT_EQ(s.touchCount, 2);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    // Finger 9 had no event since the last poll and so changes from Began to Stationary.
    EXPECT_EQ(s.touches[1].phase, TouchPhase::Stationary);
    EXPECT_TRUE(s.pointerUp);
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_TRUE(s.anyKeyHeld);  // finger 9 still down

    _input.HandleEvent(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
    // This poll still reports finger 9 as Ended; it is gone from the one after.
    EXPECT_EQ(Poll().touchCount, 1);
    s = Poll();
    EXPECT_EQ(s.touchCount, 0);
    EXPECT_FALSE(s.anyKeyHeld);
}

TEST_F(SdlInputTest, ATapWithinOneFrameBeginsThenEnds) {
    _input.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.9f));
    _input.HandleEvent(Finger(SDL_FINGERUP, 3, 0.1f, 0.9f));
    InputSnapshot s = Poll();
    ASSERT_EQ(s.touchCount, 1);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(s.pointerDown);
    // No new event comes in between: the lift that was held back is delivered here, and the touch
    // disappears on the third poll.
    s = Poll();
    ASSERT_EQ(s.touchCount, 1);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(s.pointerUp);
    EXPECT_EQ(Poll().touchCount, 0);
}

// Goes through the keys one by one, releasing each before the next, then the stick. Space shows
// that a key without a direction still counts as a key press.
TEST_F(SdlInputTest, VerticalAxisFromKeysOrStick) {
    struct Case {
        SDL_Scancode key;
        float expected;
    };
    for (const Case& c :
         {Case{SDL_SCANCODE_UP, 1.0f}, Case{SDL_SCANCODE_W, 1.0f}, Case{SDL_SCANCODE_DOWN, -1.0f},
          Case{SDL_SCANCODE_S, -1.0f}, Case{SDL_SCANCODE_SPACE, 0.0f}}) {
        _input.HandleEvent(Key(true, c.key));
        InputSnapshot s = Poll();
        EXPECT_EQ(s.verticalAxis, c.expected) << c.key;
        EXPECT_TRUE(s.anyKeyDown);
        _input.HandleEvent(Key(false, c.key));
        EXPECT_EQ(Poll().verticalAxis, 0.0f);
    }
    // SDL reports up on the stick as negative, so the sign is flipped.
    _input.HandleEvent(StickY(-32768));  // pushed up
    EXPECT_FLOAT_EQ(Poll().verticalAxis, 1.0f);
    _input.HandleEvent(StickY(3000));  // inside the dead zone
    EXPECT_FLOAT_EQ(Poll().verticalAxis, 0.0f);
    // Deflection of 0.6 gives 0.5, as when a dead zone of 0.2 is cut off and the rest stretched:
    // (0.6 - 0.2) / 0.8. Pushed down, it is negative.
    _input.HandleEvent(StickY(static_cast<Sint16>(32767 * 0.6f)));
    EXPECT_NEAR(Poll().verticalAxis, -0.5f, 1e-3f);
    // The stick is still at its last value, so without this priority the axis would stay near
    // -0.5.
    _input.HandleEvent(Key(true, SDL_SCANCODE_UP));  // keys win over the stick
    EXPECT_EQ(Poll().verticalAxis, 1.0f);
}

}  // namespace
}  // namespace sleigh
#endif

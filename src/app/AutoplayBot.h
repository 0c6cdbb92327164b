#pragma once
#include <string_view>

#include "app/CourseProfile.h"
#include "platform/core/Object.h"
#include "platform/input/InputSnapshot.h"
#include "platform/math/Vec2.h"

namespace sleigh {

class Engine;
class UiWindow;

/// The built-in player bot: an input source that plays the way a good player would. On the menu it taps
/// the screen, on the victory page it takes the coins and goes on, on the failed page it goes back to the
/// menu. On the course it holds the touch on down-slopes and in dives onto them, and releases before
/// crests and over climbs, deciding from the ball's state and the course ahead; it never moves the ball.
class AutoplayBot : public InputSource {
public:
    explicit AutoplayBot(Engine& engine) : _engine(engine) {}
    void Poll(long frame, InputSnapshot& out) override;

    /// Whether the bot wants the touch held now (for tests of the decision).
    bool WantsHold();
    /// The run is over: give no more input.
    void Stop() { _stopped = true; }

private:
    void OnScreen(const UiWindow* screen);
    void PlayMenu(InputSnapshot& out);
    void PlayVictory(InputSnapshot& out);
    void PlayFailed(InputSnapshot& out);
    void PlayCourse(InputSnapshot& out);
    /// Presses and releases at a screen point over two frames.
    void Tap(Vec2 screenPoint, InputSnapshot& out);
    bool TapButton(std::string_view call, InputSnapshot& out);
    void Hold(bool held, InputSnapshot& out);

    Engine& _engine;
    CourseProfile _course;
    ObjectIdentity _screen;
    double _screenSince = 0.0;
    int _taps = 0;
    bool _held = false;
    bool _releasePending = false;
    bool _stopped = false;
    Vec2 _pointer;
};

}  // namespace sleigh

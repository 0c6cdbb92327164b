#pragma once
#include <string_view>
#include <vector>

#include "app/CourseProfile.h"
#include "platform/core/Object.h"
#include "platform/input/InputSnapshot.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class Button;
class Engine;
class MultiplierObject;
class SceneObject;
class UiWindow;

/// The built-in player bot: an input source that plays the way a good player would. On the menu it taps
/// the screen, on the victory page it takes the coins and goes on, on the failed page it goes back to the
/// menu. On the course it reads the ball's state and the hills ahead (and the gates standing there) and
/// never moves the ball itself: on the ground it dives down the slopes as long as the speed it will carry
/// over the next crest still lands it on the slope behind, and lets go before the climbs; in the air it
/// floats through the gates on its path and dives only when that lands it flatter than floating would.
class AutoplayBot : public InputSource {
public:
    /// Where a flight meets the track.
    struct Flight {
        float z = 0.0f;
        float seconds = 0.0f;
        float angle = 180.0f;      ///< degrees between the ball's up axis and the ground normal there
        bool throughGate = false;  ///< passes a standing positive gate on the way
    };

    explicit AutoplayBot(Engine& engine) : _engine(engine) {}
    void Poll(long frame, InputSnapshot& out) override;

    /// Whether the bot wants the touch held now (for tests of the decision).
    bool WantsHold();
    /// The run is over: give no more input.
    void Stop() { _stopped = true; }
    /// The ballistic path from `position` with `velocity` to the track, with `diveAccel` (m/s², downward)
    /// from the dive on top of gravity, as the dive controller moves a ball in the air.
    Flight Predict(Vec3 position, Vec3 velocity, float diveAccel) const;
    /// The course as the bot reads it (filled when a level's ball first shows; tests may fill it directly).
    CourseProfile& Course() { return _course; }

private:
    struct GateBox {
        float z, y, halfZ, halfY;
    };

    void OnScreen(const UiWindow* screen);
    void PlayMenu(InputSnapshot& out);
    void PlayVictory(InputSnapshot& out);
    void PlayFailed(InputSnapshot& out);
    void PlayCourse(InputSnapshot& out);
    /// Presses and releases at a screen point over two frames.
    void Tap(Vec2 screenPoint, InputSnapshot& out);
    bool TapButton(std::string_view call, InputSnapshot& out);
    void Hold(bool held, InputSnapshot& out);

    /// A new level's ball: forget what was learnt about the last course.
    void NewBall(const SceneObject& ball);
    bool HoldOnGround(Vec3 p, Vec3 v);
    bool HoldInAir(Vec3 p, Vec3 v);
    /// The speed the ball will carry over the crest at `crestZ` if it stops diving now: gravity and the
    /// track's friction along the way, and the controller's lowest forward speed on the climbs.
    float CoastToCrest(float z, float speed, float crestZ) const;
    /// The fastest take-off over the crest at `crestZ` that still lands well, cached per crest.
    float BestCrestSpeed(float crestZ);
    /// Notes the positive gates standing ahead of z (searched when a flight starts, not in every frame).
    void GatherGates(float fromZ);
    bool InGate(Vec3 p) const;

    Engine& _engine;
    CourseProfile _course;
    ObjectIdentity _screen;
    double _screenSince = 0.0;
    int _taps = 0;
    bool _held = false;
    bool _releasePending = false;
    bool _stopped = false;
    Vec2 _pointer;
    // The ball of the level being played, read each frame.
    ObjectIdentity _ball;
    float _radius = 1.0f;
    float _friction = 0.0f;       ///< between the ball and the track
    float _diveAccel = 0.0f;      ///< m/s² the dive adds to gravity
    float _lowestFall = -100.0f;  ///< the controller's lowest vertical speed
    bool _wasAirborne = false;
    bool _wasFlying = false;
    float _cachedCrestZ = -1e9f;
    float _cachedCrestSpeed = 0.0f;
    std::vector<MultiplierObject*> _gateScratch;
    std::vector<GateBox> _gates;
    std::vector<Button*> _buttons;
};

}  // namespace sleigh

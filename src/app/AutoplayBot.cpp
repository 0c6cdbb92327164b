#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/PlaytimeController.h"
#include "course/MultiplierObject.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"
#include "ui/FailedScreen.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"
#include "ui/UiWindow.h"
#include "ui/VictoryScreen.h"

namespace sleigh {
namespace {

constexpr double kMenuDwell = 0.6;        ///< seconds of real time on the menu before the tap
constexpr double kPageDwell = 0.8;        ///< before the first control of a result page
constexpr double kCoinsDwell = 1.8;       ///< after taking the coins, before going on
constexpr float kGoodLanding = 30.0f;     ///< degrees off the ground the bot accepts (45 is graded BAD)
constexpr float kMinGroundSpeed = 25.0f;  ///< the dive controller's lowest forward speed on the ground
constexpr float kFastestTakeOff = 80.0f;  ///< the fastest take-off the bot plans for
constexpr float kCrestRange = 400.0f;     ///< metres ahead searched for the next crest
constexpr float kSameCrest = 4.0f;        ///< crest positions closer than this are the same crest
constexpr float kCoastStep = 1.0f;        ///< metres of z per step of the coasting estimate
constexpr float kGateRange = 400.0f;      ///< metres ahead within which gates are noted
constexpr float kPredictStep = 0.02f;     ///< seconds, the physics step
constexpr int kPredictSteps = 750;        ///< 15 seconds of flight

Canvas* CanvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace

void AutoplayBot::Poll(long /*frame*/, InputSnapshot& out) {
    out.pointerDown = out.pointerUp = out.anyKeyDown = false;
    out.touchCount = 0;
    out.verticalAxis = 0.0f;
    out.isMobile = false;
    if (_stopped) {
        Hold(false, out);
        return;
    }
    if (_releasePending) {
        _releasePending = false;
        out.pointerUp = true;
        out.pointerHeld = out.anyKeyHeld = out.mouseLeftHeld = false;
        _held = false;
        return;
    }
    const UiWindow* screen =
        PlaytimeController::instance ? PlaytimeController::instance->currentScreen.Get() : nullptr;
    OnScreen(screen);
    if (dynamic_cast<const MenuScreen*>(screen)) {
        PlayMenu(out);
    } else if (dynamic_cast<const InGameScreen*>(screen)) {
        PlayCourse(out);
    } else if (dynamic_cast<const VictoryScreen*>(screen)) {
        PlayVictory(out);
    } else if (dynamic_cast<const FailedScreen*>(screen)) {
        PlayFailed(out);
    } else {
        Hold(false, out);
    }
}

void AutoplayBot::OnScreen(const UiWindow* screen) {
    const ObjectIdentity id = screen ? screen->Identity() : ObjectIdentity{};
    if (id == _screen) return;
    _screen = id;
    _screenSince = _engine.time.realtimeSinceStartup;
    _taps = 0;
}

void AutoplayBot::PlayMenu(InputSnapshot& out) {
    Hold(false, out);
    if (_taps > 0 || _engine.time.realtimeSinceStartup - _screenSince < kMenuDwell) return;
    // The lower middle of the screen holds no control.
    Tap({out.screenWidth * 0.5f, out.screenHeight * 0.3f}, out);
}

void AutoplayBot::PlayVictory(InputSnapshot& out) {
    Hold(false, out);
    const double shown = _engine.time.realtimeSinceStartup - _screenSince;
    if (_taps == 0 && shown >= kPageDwell) {
        if (!TapButton("EarnCoinsFromVictory", out)) _taps = 1;
    } else if (_taps == 1 && shown >= kPageDwell + kCoinsDwell) {
        TapButton("NoThanks", out);
    }
}

void AutoplayBot::PlayFailed(InputSnapshot& out) {
    Hold(false, out);
    if (_taps == 0 && _engine.time.realtimeSinceStartup - _screenSince >= kPageDwell)
        TapButton("LoadMenuWindow", out);
}

void AutoplayBot::Tap(Vec2 screenPoint, InputSnapshot& out) {
    _pointer = screenPoint;
    out.mousePosition = screenPoint;
    out.pointerDown = out.pointerHeld = out.anyKeyDown = out.anyKeyHeld = out.mouseLeftHeld = true;
    _held = true;
    _releasePending = true;
    ++_taps;
}

bool AutoplayBot::TapButton(std::string_view call, InputSnapshot& out) {
    const UiWindow* screen = PlaytimeController::instance->currentScreen.Get();
    if (!screen) return false;
    _buttons.clear();
    screen->Owner().GetComponentsInChildren(_buttons, false);
    for (Button* b : _buttons) {
        for (const AuthoredCall& c : b->onClick) {
            if (c.call != call) continue;
            const UiRect* rect = b->GetComponent<UiRect>();
            const Canvas* canvas = CanvasOf(b->Owner());
            if (!rect || !canvas) continue;
            Tap(canvas->CanvasToScreen(rect->Rect().Center()), out);
            return true;
        }
    }
    return false;
}

void AutoplayBot::Hold(bool held, InputSnapshot& out) {
    out.mousePosition = _pointer;
    out.pointerDown = held && !_held;
    out.pointerUp = !held && _held;
    out.anyKeyDown = out.pointerDown;
    out.pointerHeld = out.anyKeyHeld = out.mouseLeftHeld = held;
    _held = held;
}

void AutoplayBot::PlayCourse(InputSnapshot& out) {
    _pointer = {out.screenWidth * 0.5f, out.screenHeight * 0.3f};
    Hold(WantsHold(), out);
}

bool AutoplayBot::WantsHold() {
    if (!PlayerController::instance) return false;
    const Player* player = PlayerController::instance->currentPlayer.Get();
    if (!player) return false;
    const SceneObject& ball = player->Owner();
    const auto* controller = ball.GetComponent<PlayerInputController>();
    const auto* body = ball.GetComponent<Rigidbody>();
    if (!controller || !body) return false;
    if (ball.Identity() != _ball) NewBall(ball);
    if (_course.Empty()) return false;
    const auto* sphere = ball.GetComponent<SphereCollider>();
    _radius = sphere ? sphere->radius : 1.0f;
    // The two surfaces' frictions multiply, as the physics combines them.
    _friction = (sphere ? sphere->friction : 0.0f) * _course.Friction();
    _diveAccel = body->mass > 0.0f ? -controller->downForce / body->mass : 0.0f;
    _lowestFall = controller->downForce;
    const Vec3 p = ball.Node().Position();
    const Vec3 v = body->Velocity();
    // Touching the track is what counts: a hop too short to be a landing leaves the controller "flying"
    // while the ball rolls on.
    const bool airborne = controller->collCount == 0;
    // Gates appear ahead when the ball leaves the track or takes off (a boosted take-off places one).
    if ((airborne && !_wasAirborne) || (controller->isFlying && !_wasFlying)) GatherGates(p.z);
    _wasAirborne = airborne;
    _wasFlying = controller->isFlying;
    return airborne ? HoldInAir(p, v) : HoldOnGround(p, v);
}

void AutoplayBot::NewBall(const SceneObject& ball) {
    _ball = ball.Identity();
    _course.Refresh(_engine, _ball);
    _cachedCrestZ = -1e9f;
    _wasAirborne = _wasFlying = false;
    _gates.clear();
}

bool AutoplayBot::HoldOnGround(Vec3 p, Vec3 v) {
    // Dive while the hill falls away; let go as the next rise comes near, so the ball is launched off the
    // crest instead of pressed into the climb.
    const float lookahead = std::max(6.0f, v.z * 0.25f);
    const bool downhill =
        _course.SlopeAt(p.z, 3.0f) < -0.05f && _course.SlopeAt(p.z + lookahead, 4.0f) < 0.05f;
    if (!downhill) return false;
    float crestZ = 0.0f;
    if (!_course.NextCrest(p.z, kCrestRange, crestZ)) return true;
    return CoastToCrest(p.z, v.Length(), crestZ) < BestCrestSpeed(crestZ);
}

float AutoplayBot::CoastToCrest(float z, float speed, float crestZ) const {
    const float g = -Physics::Gravity().y;
    float speedSq = speed * speed;
    for (float at = z; at < crestZ; at += kCoastStep) {
        const float slope = _course.SlopeAt(at + kCoastStep * 0.5f, kCoastStep);
        const float cosine = 1.0f / std::sqrt(1.0f + slope * slope);
        const float along = kCoastStep / cosine;
        speedSq = std::max(speedSq - 2.0f * g * (slope * cosine + _friction * cosine) * along, 0.0f);
        const float slowest = kMinGroundSpeed / cosine;
        speedSq = std::max(speedSq, slowest * slowest);
    }
    return std::sqrt(speedSq);
}

float AutoplayBot::BestCrestSpeed(float crestZ) {
    if (std::abs(crestZ - _cachedCrestZ) < kSameCrest) return _cachedCrestSpeed;
    const float climb = _course.SlopeAt(crestZ - 3.0f, 4.0f);
    const float forward = 1.0f / std::sqrt(1.0f + climb * climb);
    const Vec3 lip{0.0f, _course.HeightAt(crestZ) + _radius, crestZ};
    const auto landingAngle = [&](float speed) {
        return Predict(lip, {0.0f, speed * climb * forward, speed * forward}, 0.0f).angle;
    };
    // The ground keeps the ball's forward speed at 25 or more, so that is the slowest take-off there. If
    // it lands well, the aim is the fastest take-off from there on that still does; otherwise the one that
    // lands best (a drop wants all the speed the ball can gather).
    const float slowest = kMinGroundSpeed / forward;
    float best = slowest;
    float bestAngle = landingAngle(slowest);
    if (bestAngle <= kGoodLanding) {
        while (best + 1.0f <= kFastestTakeOff && landingAngle(best + 1.0f) <= kGoodLanding) best += 1.0f;
    } else {
        for (float speed = slowest + 1.0f; speed <= kFastestTakeOff; speed += 1.0f) {
            const float angle = landingAngle(speed);
            if (angle < bestAngle) {
                best = speed;
                bestAngle = angle;
            }
        }
    }
    _cachedCrestZ = crestZ;
    _cachedCrestSpeed = best;
    return best;
}

bool AutoplayBot::HoldInAir(Vec3 p, Vec3 v) {
    const Flight floating = Predict(p, v, 0.0f);
    if (floating.throughGate || floating.angle <= kGoodLanding) return false;
    const Flight diving = Predict(p, v, _diveAccel);
    return diving.angle < floating.angle;
}

AutoplayBot::Flight AutoplayBot::Predict(Vec3 p, Vec3 v, float diveAccel) const {
    Flight flight;
    const float fall = Physics::Gravity().y - diveAccel;
    for (int i = 0; i < kPredictSteps && p.z < _course.EndZ(); ++i) {
        v.y = std::max(v.y + fall * kPredictStep, _lowestFall);
        v.z = std::max(v.z, 0.0f);
        p += v * kPredictStep;
        flight.seconds += kPredictStep;
        if (!flight.throughGate && InGate(p)) flight.throughGate = true;
        const float slope = _course.SlopeAt(p.z, 2.0f);
        if (p.y - _course.HeightAt(p.z) <= _radius * std::sqrt(1.0f + slope * slope)) {
            flight.angle = std::abs(std::atan2(-v.y, v.z) - std::atan(-slope)) * kRad2Deg;
            break;
        }
    }
    flight.z = p.z;
    return flight;
}

void AutoplayBot::GatherGates(float fromZ) {
    _gates.clear();
    _gateScratch.clear();
    _engine.FindAll(_gateScratch, false);
    for (const MultiplierObject* gate : _gateScratch) {
        const auto* box = gate->GetComponent<BoxCollider>();
        const std::string& value = gate->multiplierValue;
        if (!box || !box->IsEnabled() || value.empty() || (value[0] != '+' && value[0] != 'x')) continue;
        const Vec3 c = gate->Node().Position() + box->center;
        if (c.z < fromZ || c.z > fromZ + kGateRange) continue;
        _gates.push_back({c.z, c.y, box->size.z * 0.5f + _radius, box->size.y * 0.5f + _radius});
    }
}

bool AutoplayBot::InGate(Vec3 p) const {
    for (const GateBox& g : _gates)
        if (std::abs(p.z - g.z) <= g.halfZ && std::abs(p.y - g.y) <= g.halfY) return true;
    return false;
}

}  // namespace sleigh

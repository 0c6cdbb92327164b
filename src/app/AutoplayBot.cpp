#include "app/AutoplayBot.h"

#include <cmath>

#include "core/PlaytimeController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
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

constexpr double kMenuDwell = 0.6;     ///< seconds of real time on the menu before the tap
constexpr double kPageDwell = 0.8;     ///< before the first control of a result page
constexpr double kCoinsDwell = 1.8;    ///< after taking the coins, before going on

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
    const UiWindow* screen = PlaytimeController::instance ? PlaytimeController::instance->currentScreen.Get() : nullptr;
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
    if (_taps == 0 && _engine.time.realtimeSinceStartup - _screenSince >= kPageDwell) TapButton("LoadMenuWindow", out);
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
    std::vector<Button*> buttons;
    screen->Owner().GetComponentsInChildren(buttons, false);
    for (Button* b : buttons) {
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
    _course.Refresh(_engine);
    if (_course.Empty()) return false;
    const Vec3 p = ball.Node().Position();
    const Vec3 v = body->Velocity();
    if (!controller->isFlying) {
        // On the ground: dive while the hill falls away, let go as the next rise comes near so the ball
        // is launched off the crest instead of pressed into it.
        const float lookahead = std::max(6.0f, v.z * 0.25f);
        return _course.SlopeAt(p.z, 3.0f) < -0.05f && _course.SlopeAt(p.z + lookahead, 4.0f) < 0.05f;
    }
    // In the air: follow the ballistic path to where it meets the track, and dive only when that spot is
    // a down-slope the ball is already falling towards (a flat, parallel landing); over a rise, float on.
    const float g = Physics::Gravity().y;
    Vec3 q = p;
    Vec3 w = v;
    for (int i = 0; i < 200 && q.z < _course.EndZ(); ++i) {
        const float dt = 0.02f;
        w.y += g * dt;
        q += w * dt;
        if (q.y <= _course.HeightAt(q.z) + 1.0f) break;
    }
    const float landingSlope = _course.SlopeAt(q.z, 4.0f);
    const float fallAngle = std::atan2(-w.y, std::max(w.z, 0.1f));
    const float groundAngle = std::atan2(-landingSlope, 1.0f);
    return v.y < 0.0f && landingSlope < -0.1f && fallAngle < groundAngle + 0.35f;
}

}  // namespace sleigh

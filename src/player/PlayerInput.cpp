/*
 * Drives a sliding body forward and turns a held input into a dive. EveryFrame samples the input;
 * a physics step then applies the fall and the speed limits, turns the body along its velocity and
 * decides whether it is falling, so that decision acts on the next step. Collision callbacks count
 * contacts to tell ground from air, and losing the last one leads to Fly, which rewards a run of
 * strong take-offs.
 */
#include "player/PlayerInput.h"

#include <algorithm>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"

namespace sleigh {

namespace {
constexpr float kMinForwardSpeed = 15.0f;
constexpr float kFastTakeOff = 15.0f;
constexpr float kFallPause = 0.5f;
constexpr float kMaxBoostStep = 0.06f;
constexpr float kSteepDescent = -10.0f;
constexpr float kMinOrientSpeed = 0.2f;
}  // namespace

void PlayerInput::Created() {
    _rbd = GetComponent<Rigidbody>();
    const int upgrade = Engine::Current().Prefs().GetInt("UpgradeCar", 0);
    const float raised = _currentSpeed + incrementalSpeed * static_cast<float>(upgrade + 1);
    // The cap holds however high the stored upgrade level is; the + 1 above grants one increment
    // even at level 0.
    _currentSpeed = std::min(raised, kMaxBoostStep);
}

void PlayerInput::EveryFrame() { isInputTouchDown = Engine::Current().input.anyKeyHeld; }

void PlayerInput::PhysicsStep() {
    FallLogic();
    Orient();
    DecideFalling();
}

void PlayerInput::FallLogic() {
    Rigidbody& body = *_rbd;
    if (isFalling) body.AddForce({0.0f, fallVelocity, 0.0f});
    const Vec3 v = body.Velocity();
    // Keeps forward speed at 15 or more, so x 12 becomes 15, and stops y from dropping below
    // fallVelocity, which is also the force above.
    body.SetVelocity({std::max(v.x, kMinForwardSpeed), std::max(v.y, fallVelocity), v.z});
    _onAirTimer = isFlying ? _onAirTimer + 1 : 0;
}

void PlayerInput::Orient() {
    const Vec3 v = _rbd->Velocity();
    Node().SetRotation(v.x > kMinOrientSpeed ? Quat::LookRotation(v, Vec3::Up()) : Quat::Identity());
}

void PlayerInput::DecideFalling() {
    if (!isInputTouchDown || _stoppedFalling) {
        isFalling = false;
    } else if (isFlying) {
        isFalling = true;
    } else {
        // Signed angle from world right to the velocity about world forward: positive when rising.
        const Vec3 v = _rbd->Velocity();
        const float slope = AngleBetween(Vec3::Right(), v) * (v.y < 0.0f ? -1.0f : 1.0f);
        // On the ground a held input presses down, except on a descent already steeper than the
        // limit.
        isFalling = !(slope < kSteepDescent);
    }
}

void PlayerInput::CollisionBegan(const Collision&) {
    const int previous = collidersCount;
    // Contacts can overlap: crossing from one collider to the next counts 1, 2, 1, so the body
    // does not start flying at the seam.
    collidersCount = previous + 1;
    if (previous == 0) isFlying = false;
}

void PlayerInput::CollisionEnded(const Collision&) {
    collidersCount = collidersCount - 1;
    if (collidersCount != 0) return;
    if (_rbd->Velocity().y > kFastTakeOff) {
        _stoppedFalling = true;
        Invoke("DiveAgain", kFallPause);
    }
    Fly();
}

void PlayerInput::Fly() {
    isFlying = true;
    Rigidbody& body = *_rbd;
    const Vec3 v = body.Velocity();
    if (v.y > FlyOffVelocityY) {
        _perfectSlide = _perfectSlide + 1;
        // The first two strong take-offs in a row only count; the third multiplies the velocity,
        // for example by 0.06 * 3 + 1 = 1.18.
        const float boost = _currentSpeed * static_cast<float>(_perfectSlide) + 1.0f;
        if (_perfectSlide > 2) body.SetVelocity(v * boost);
        perfectPart->Play();
    } else {
        _perfectSlide = 0;
    }
}

void PlayerInput::Fever() { perfectPart->Play(); }

void PlayerInput::ShowPerfect() { perfectPart->Play(); }

void PlayerInput::Describe(TypeBuilder& t) {
    t.Field("fallVelocity", &PlayerInput::fallVelocity)
        .Field("FlyOffVelocityY", &PlayerInput::FlyOffVelocityY)
        .Field("isInputTouchDown", &PlayerInput::isInputTouchDown)
        .Field("perfectPart", &PlayerInput::perfectPart)
        .Field("incrementalSpeed", &PlayerInput::incrementalSpeed)
        .Operation("DiveAgain", &PlayerInput::DiveAgain)
        .Operation("Landed", &PlayerInput::Landed)
        .Operation("hit", &PlayerInput::hit)
        .Operation("setDiving", &PlayerInput::setDiving)
        .Operation("Fever", &PlayerInput::Fever)
        .Operation("ShowPerfect", &PlayerInput::ShowPerfect);
}

}  // namespace sleigh

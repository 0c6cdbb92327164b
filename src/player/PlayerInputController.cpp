#include "player/PlayerInputController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/PlaytimeController.h"
#include "course/MultiplierObject.h"
#include "feedback/InGameText.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/math/Angles.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"

namespace sleigh {
namespace {
constexpr float kTouching = 9999.0f;
constexpr float kTakeOffDelay = 0.3f;
constexpr float kFastTakeOff = 15.0f;
constexpr float kDivePause = 0.1f;
constexpr float kLandingAirTime = 0.5f;
constexpr float kGradedAirTime = 1.0f;
constexpr float kBadAngle = 45.0f;
constexpr float kMinGroundSpeed = 25.0f;
/// A touched surface steeper than this (its normal's upward part below cos 60°) is a face, not ground.
constexpr float kFaceUp = 0.5f;
/// Touching points read to tell ground from a face: a ball meets the track and a rim at most at once.
constexpr int kTouchesRead = 8;
constexpr float kMinPitchSpeed = 0.2f;
constexpr float kSteepClimb = -10.0f;
constexpr float kIncrmStep = 0.005f;
constexpr float kIncrmMax = 0.06f;
constexpr float kIncrmFallback = 0.01f;
/// Pitch of the take-off sound of a boosted take-off.
constexpr float kBoostedJumpPitch = 1.25f;
/// Semitones the landing sound climbs per good landing of a run, and the most it climbs.
constexpr float kLandingStepSemitones = 2.0f;
constexpr float kLandingMaxSemitones = 12.0f;

/// Pitch of the landing sound for a run of `run` good landings: 1 for the first ("SMOOTH"), one step higher
/// for each "NICE" after it.
float LandingPitch(int run) {
    const float semitones =
        std::min(kLandingStepSemitones * static_cast<float>(run - 1), kLandingMaxSemitones);
    return std::exp2(std::max(semitones, 0.0f) / 12.0f);
}
}  // namespace

void PlayerInputController::FirstFrame() {
    rbd = GetComponent<Rigidbody>();
    incrmSpeed = incrmSpeed + kIncrmStep > kIncrmMax ? kIncrmFallback : incrmSpeed + kIncrmStep;
    Freeze();
    InGameScreen::instance->onShow.Register(this, &PlayerInputController::Release, "ReleaseBall");
    MenuScreen::instance->onShow.Register(this, &PlayerInputController::Freeze, "FreezeBall");
    // A run started before this ball existed (a tap in the frame the menu appeared, before its level had
    // loaded) showed the in-game screen without it: the ball is released at once.
    const PlaytimeController* flow = PlaytimeController::instance.Get();
    if (flow && dynamic_cast<const InGameScreen*>(flow->currentScreen.Get())) Release();
}

void PlayerInputController::Freeze() { rbd->SetKinematic(true); }

void PlayerInputController::Release() { rbd->SetKinematic(false); }

void PlayerInputController::Destroyed() {
    if (InGameScreen* screen = InGameScreen::instance.Get())
        screen->onShow.Unregister(this, &PlayerInputController::Release);
    if (MenuScreen* screen = MenuScreen::instance.Get())
        screen->onShow.Unregister(this, &PlayerInputController::Freeze);
}

void PlayerInputController::EveryFrame() {
    const InputSnapshot& input = Engine::Current().input;
    if (input.pointerDown) {
        inputTouch = true;
    } else if (input.pointerUp) {
        inputTouch = false;
    }
    const float dt = Time::DeltaTime();
    colliderTimer -= dt;
    if (colliderTimer <= 0.0f && !endedCollider) {
        if (rbd->Velocity().y > kFastTakeOff) {
            isNotDiving = true;
            Invoke("Dive", kDivePause);
        }
        Fly();
        endedCollider = true;
        _spawnFlight = !_touchedGround;
    }
    airTime = isFlying ? airTime + dt : 0.0f;
    // A hop too short to count as a landing leaves the ball flying while it rolls on, without the
    // ground's lowest forward speed, so it could come to a stop on the next climb; it lands (ungraded)
    // once it has been off the track long enough.
    if (isFlying && collCount > 0 && airTime > kLandingAirTime) {
        SoundManager::Instance().PlayAudio("Land");
        EndFlight();
    }
}

void PlayerInputController::PhysicsStep() {
    if (!HadFirstFrame()) return;  // the body is looked up at the first frame
    PhysicsLogic();
    const float pitch = Pitch(rbd->Velocity());
    Node().SetRotation(Quat::Euler(pitch, 0.0f, 0.0f));
    DecideDiving(pitch);
}

void PlayerInputController::PhysicsLogic() {
    Rigidbody& body = *rbd;
    if (isDiving) body.AddForce({0.0f, downForce, 0.0f});
    // The lowest forward speed is the ground's: pressed on a face turned toward it (the rim of a gap it came
    // down short of), the ball would be held there for ever instead of falling.
    const float minForward = isFlying || AgainstAFace() ? 0.0f : kMinGroundSpeed;
    const Vec3 v = body.Velocity();
    body.SetVelocity({v.x, std::max(v.y, downForce), std::max(v.z, minForward)});
}

bool PlayerInputController::AgainstAFace() const {
    std::array<ContactPoint, kTouchesRead> points;
    const int count = rbd->Touching(points.data(), kTouchesRead);
    for (int i = 0; i < count; ++i) {
        const Vec3 n = points[static_cast<size_t>(i)].normal;
        if (n.z < 0.0f && n.y < kFaceUp) return true;
    }
    return false;
}

float PlayerInputController::Pitch(Vec3 velocity) const {
    if (velocity.z <= kMinPitchSpeed) return 0.0f;
    return std::atan2(velocity.y, velocity.z) * -kRad2Deg;
}

void PlayerInputController::DecideDiving(float pitch) {
    if (!inputTouch || isNotDiving) {
        isDiving = false;
    } else if (isFlying) {
        isDiving = true;
    } else {
        isDiving = !(pitch < kSteepClimb);
    }
}

void PlayerInputController::CollisionBegan(const Collision& collision) {
    const int previous = collCount;
    collCount = previous + 1;
    colliderTimer = kTouching;
    _touchedGround = true;
    // The ball is made above the start and counts as flying from its first frame: its first contact ends
    // that flight however short it was (a run may start a few frames after the menu), ungraded.
    if (previous == 0 && isFlying && (airTime > kLandingAirTime || _spawnFlight))
        Land(collision.Contact(0).normal);
}

void PlayerInputController::CollisionEnded(const Collision&) {
    collCount = collCount - 1;
    if (collCount == 0) colliderTimer = kTakeOffDelay;
}

void PlayerInputController::Fly() {
    VibrationManager::Instance().SmallVibration();
    dustParticle->Stop();
    isFlying = true;
    const Vec3 v = rbd->Velocity();
    const bool boosted = v.y > perfectFlyVelocity && perfectSlides >= 1;
    // The first take-off comes while the ball is still held on the menu: that one is not heard.
    if (!rbd->IsKinematic())
        SoundManager::Instance().PlayAudioAtPitch("Jump", boosted ? kBoostedJumpPitch : 1.0f);
    if (boosted) {
        rbd->SetVelocity(v * (incrmSpeed * static_cast<float>(perfectSlides) + 1.0f));
        CalculateBallPosition();
        perfectExplosion->Play();
        perfectTrail->Play();
    }
}

void PlayerInputController::CalculateBallPosition() {
    const float t = static_cast<float>(perfectSlides) * 0.2f + 1.4f;
    const Vec3 v = rbd->Velocity();
    const Vec3 p = Node().Position() + v * t + (Physics::Gravity() * (0.5f * t)) * t;
    Engine& engine = Engine::Current();
    const Quat rotation = multiplierTemplate.AuthoredRotation();
    // The gate belongs to the ball's level and goes with it.
    Scene& scene = Owner().GetScene() ? *Owner().GetScene() : engine.ActiveScene();
    SceneObject& gate = engine.Content().Instantiate(multiplierTemplate, p, rotation, scene);
    Ref<MultiplierObject> multiplier = gate.GetComponent<MultiplierObject>();
    multiplier->setup = true;
    multiplier->ForcePositive(2 * perfectSlides);
}

void PlayerInputController::Land(Vec3 normal) {
    if (airTime >= kGradedAirTime && !_spawnFlight) {
        GradeLanding(normal);
    } else {
        SoundManager::Instance().PlayAudio("Land");
    }
    EndFlight();
}

void PlayerInputController::EndFlight() {
    _spawnFlight = false;
    VibrationManager::Instance().SmallVibration();
    isFlying = false;
    dustParticle->Play();
    endedCollider = false;
}

void PlayerInputController::GradeLanding(Vec3 normal) {
    const float angle = AngleBetween(Node().Up(), normal);
    Log::Info("landing angle " + std::to_string(angle));
    lastLandingBad = angle > kBadAngle;
    if (lastLandingBad) {
        rbd->SetVelocity(Vec3::Zero());
        perfectSlides = 0;
        VibrationManager::Instance().MediumVibration();
        SoundManager::Instance().PlayAudio("Bad");
        InGameText::Instance().Unwrap().Pop("BAD");
        perfectTrail->Stop();
        return;
    }
    perfectSlides = perfectSlides + 1;
    SoundManager::Instance().PlayAudioAtPitch("Land", LandingPitch(perfectSlides));
    const std::string grade = perfectSlides >= 2 ? "NICE x" + std::to_string(perfectSlides) : "SMOOTH";
    InGameText::Instance().Unwrap().Pop(grade);
}

void PlayerInputController::Hit() {
    perfectSlides = 0;
    perfectTrail->Stop();
}

void PlayerInputController::ShowPerfect() { perfectExplosion->Play(); }

void PlayerInputController::ShowFeverParticles() { perfectTrail->Play(); }

void PlayerInputController::Describe(TypeBuilder& t) {
    t.Field("isFlying", &PlayerInputController::isFlying)
        .Field("perfectSlides", &PlayerInputController::perfectSlides)
        .Field("collCount", &PlayerInputController::collCount)
        .Field("colliderTimer", &PlayerInputController::colliderTimer)
        .Field("endedCollider", &PlayerInputController::endedCollider)
        .Field("perfectTrail", &PlayerInputController::perfectTrail)
        .Field("dustParticle", &PlayerInputController::dustParticle)
        .Field("perfectExplosion", &PlayerInputController::perfectExplosion)
        .Field("downForce", &PlayerInputController::downForce)
        .Field("inputTouch", &PlayerInputController::inputTouch)
        .Field("airTime", &PlayerInputController::airTime)
        .Field("lastLandingBad", &PlayerInputController::lastLandingBad)
        .Field("multiplierTemplate", &PlayerInputController::multiplierTemplate)
        .Operation("Dive", &PlayerInputController::Dive)
        .Operation("setDiving", &PlayerInputController::setDiving)
        .Operation("Hit", &PlayerInputController::Hit)
        .Operation("ShowPerfect", &PlayerInputController::ShowPerfect)
        .Operation("ShowFeverParticles", &PlayerInputController::ShowFeverParticles);
}

}  // namespace sleigh

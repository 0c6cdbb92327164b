#pragma once
#include "platform/content/ObjectTemplate.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class ParticleEffect;
class Rigidbody;
class TypeBuilder;

/// The dive-and-fly controller of the ball (the player object). Holding the touch dives (a strong
/// downward force); leaving the ground makes it fly; a landing after a second or more in the air is
/// graded by the angle between the ball's up axis and the ground ("BAD", "SMOOTH", "NICE x"). With a run
/// of good landings a fast take-off is boosted and places a bonus gate on the flight path. The body is
/// frozen while the menu is shown and released when the in-game screen is shown.
class PlayerInputController : public Behaviour {
public:
    bool isFlying = false;                 ///< in the air: set at take-off, cleared at landing
    int perfectSlides = 0;                 ///< current run of good landings
    int collCount = 0;                     ///< colliders touching the ball now
    float colliderTimer = 0.0f;            ///< seconds until airborne; 9999 while touching, then 0.3
    bool endedCollider = false;            ///< the take-off of this airborne phase has been handled
    Ref<ParticleEffect> perfectTrail;      ///< shown after a boosted take-off
    Ref<ParticleEffect> dustParticle;      ///< dust while rolling on the ground
    Ref<ParticleEffect> perfectExplosion;  ///< burst at a boosted take-off
    float downForce = -100.0f;             ///< vertical force while diving, and the lowest vertical speed
    bool inputTouch = false;               ///< the primary pointer is held
    float airTime = 0.0f;                  ///< scaled seconds since take-off; 0 while not flying
    bool lastLandingBad = false;           ///< the last graded landing was BAD (it stopped the ball)
    ObjectTemplate multiplierTemplate;     ///< a gate with a MultiplierObject, cloned at a boosted take-off

    void FirstFrame() override;
    void EveryFrame() override;
    void PhysicsStep() override;
    void CollisionBegan(const Collision& collision) override;
    void CollisionEnded(const Collision& collision) override;
    /// Takes the screen callbacks back out of the screens' lists.
    void Destroyed() override;

    /// Accepts dive input again (scheduled 0.1 s after a fast take-off).
    void Dive() { isNotDiving = false; }
    void setDiving(bool d) { isDiving = d; }
    // Unused by the game itself; kept for authored content.
    void Hit();
    void ShowPerfect();
    void ShowFeverParticles();

    bool IsDiving() const { return isDiving; }
    bool IsNotDiving() const { return isNotDiving; }
    float IncrmSpeed() const { return incrmSpeed; }

    static void Describe(TypeBuilder& t);

private:
    void Fly();
    void Land(Vec3 normal);
    void GradeLanding(Vec3 normal);
    void EndFlight();
    void CalculateBallPosition();
    void PhysicsLogic();
    bool AgainstAFace() const;
    float Pitch(Vec3 velocity) const;
    void DecideDiving(float pitch);
    void Freeze();
    void Release();

    bool isDiving = false;
    float perfectFlyVelocity = 26.0f;
    bool isNotDiving = false;
    Ref<Rigidbody> rbd;
    float incrmSpeed = 0.01f;
    bool _touchedGround = false;  ///< a contact has begun since the ball was made
    bool _spawnFlight = false;    ///< the flight is the one the ball was made in, not a take-off
};

}  // namespace sleigh

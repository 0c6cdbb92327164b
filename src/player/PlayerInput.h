#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class ParticleEffect;
class Rigidbody;
class TypeBuilder;

/// The fall-and-land controller: a body that travels along +x. Holding any input makes it fall faster
/// (except on descents steeper than 10 degrees while grounded); fast take-offs build a run, and from the
/// third one in a row the flight is boosted. The stored "UpgradeCar" level raises the boost.
class PlayerInput : public Behaviour {
public:
    float fallVelocity = -100.0f;     ///< vertical force while falling, and the lowest vertical speed
    float FlyOffVelocityY = 26.0f;    ///< vertical take-off speed above which the run grows
    bool isInputTouchDown = false;    ///< any key, mouse button or touch is held
    Ref<ParticleEffect> perfectPart;  ///< played at each take-off that extends the run
    float incrementalSpeed = 0.005f;  ///< boost step per upgrade level

    void Created() override;
    void EveryFrame() override;
    void PhysicsStep() override;
    void CollisionBegan(const Collision& collision) override;
    void CollisionEnded(const Collision& collision) override;

    // Unused by the game itself; kept for authored content.
    void Landed() { isFlying = false; }
    void hit() { _perfectSlide = 0; }
    void setDiving(bool d) { isFalling = d; }
    void Fever();
    void ShowPerfect();
    /// Accepts fall input again (scheduled after a fast take-off).
    void DiveAgain() { _stoppedFalling = false; }

    bool IsFlying() const { return isFlying; }
    bool IsFalling() const { return isFalling; }
    int PerfectSlide() const { return _perfectSlide; }
    int OnAirTimer() const { return _onAirTimer; }
    bool StoppedFalling() const { return _stoppedFalling; }
    float CurrentSpeed() const { return _currentSpeed; }

    static void Describe(TypeBuilder& t);

private:
    void FallLogic();
    void Orient();
    void DecideFalling();
    void Fly();

    bool isFlying = false;
    bool isFalling = false;
    int _onAirTimer = 0;
    int _perfectSlide = 0;
    bool _stoppedFalling = false;
    Ref<Rigidbody> _rbd;
    int collidersCount = 0;
    float _currentSpeed = 0.03f;
};

}  // namespace sleigh

#pragma once
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/math/RandomService.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class TypeBuilder;

/// A particle effect simulated on the CPU with a fixed pool: bursts and a steady rate while playing,
/// particles with a lifetime, a start speed in random directions around `direction`, gravity, and a
/// colour that fades out. Play and Stop; stopping lets live particles finish.
class ParticleEffect : public Behaviour {
public:
    static constexpr int kMaxParticles = 256;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0.0f;
        float lifetime = 0.0f;
    };

    int burst = 20;         ///< particles emitted at once by Play
    float rate = 0.0f;      ///< particles per second while playing
    float duration = 1.0f;  ///< seconds of emission; with looping, emission repeats
    bool looping = false;
    bool playOnStart = false;
    float lifetime = 1.0f;  ///< seconds
    float speed = 5.0f;     ///< world units per second
    float spread = 1.0f;    ///< 0: along `direction`, 1: any direction
    Vec3 direction{0.0f, 1.0f, 0.0f};
    float gravity = 9.81f;  ///< downward acceleration, world units per second squared
    float size = 0.3f;      ///< world units
    Rgba color;
    Rgba endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool worldSpace = true;  ///< particles stay where they were emitted when the node moves
    /// Draws its directions from a random sequence of its own, not the engine's: a look-only effect can
    /// come and go without moving any draw the game's rules make.
    bool ownRandom = false;

    void FirstFrame() override;
    void EveryFrame() override;
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    int AliveCount() const { return _alive; }
    const Particle& ParticleAt(int i) const { return _particles[static_cast<size_t>(i)]; }
    Rgba ColorOf(const Particle& p) const;

    static void Describe(TypeBuilder& t);

private:
    void Emit(int count);
    void AdvanceEmission(float dt);

    std::array<Particle, kMaxParticles> _particles{};
    RandomService _ownRandom;  ///< the sequence used with ownRandom
    int _alive = 0;
    bool _playing = false;
    float _elapsed = 0.0f;
    float _emitDebt = 0.0f;
};

}  // namespace sleigh

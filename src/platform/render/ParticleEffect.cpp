/*
 * Simulates particles in a fixed pool whose first _alive entries are the live ones. Each frame
 * ages and moves these, closes the gaps left by expired ones, and then, while playing, turns the
 * elapsed time into new particles. The opening burst, the steady rate and the burst of a new cycle
 * all go through Emit, which appends behind the live entries.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"
#include "platform/math/RandomService.h"

namespace sleigh {

void ParticleEffect::FirstFrame() {
    if (playOnStart) Play();
}

// Emission comes last, so a new particle is first aged and moved in the next frame. The movement
// ignores _playing, which lets live particles finish after Stop.
void ParticleEffect::EveryFrame() {
    const float dt = Time::DeltaTime();
    // Gravity pulls down in the world; particles kept in local space feel it turned into that space.
    const Vec3 down{0.0f, -gravity, 0.0f};
    const Vec3 pull = worldSpace ? down : Node().Rotation().Inverse() * down;
    int kept = 0;
    for (int i = 0; i < _alive; ++i) {
        Particle p = _particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += pull * dt;
        p.position += p.velocity * dt;
        // kept never exceeds i, so packing in place overwrites only entries already read, and the
        // order stays.
        _particles[static_cast<size_t>(kept++)] = p;
    }
    _alive = kept;
    if (_playing) AdvanceEmission(dt);
}

void ParticleEffect::AdvanceEmission(float dt) {
    _elapsed += dt;
    // The fraction carries over between frames: at rate 30 and dt 0.02 the debt goes 0.6, then
    // 1.2, which emits one and leaves 0.2.
    _emitDebt += rate * dt;
    if (_emitDebt >= 1.0f) {
        const int count = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(count);
        Emit(count);
    }
    if (_elapsed < duration) return;
    if (!looping) {
        _playing = false;
        return;
    }
    // A new cycle opens with its own burst.
    _elapsed = duration > 0.0f ? std::fmod(_elapsed, duration) : 0.0f;
    // One burst however many cycles the frame spanned: with duration 1, an elapsed 2.5 wraps to
    // 0.5.
    Emit(burst);
}

// Particles still alive are kept and share the pool with the new burst.
void ParticleEffect::Play() {
    _playing = true;
    _elapsed = 0.0f;
    _emitDebt = 0.0f;
    Emit(burst);
}

void ParticleEffect::Stop() { _playing = false; }

Rgba ParticleEffect::ColorOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    return Lerp(color, endColor, t);
}

void ParticleEffect::Emit(int count) {
    RandomService& random = ownRandom ? _ownRandom : Engine::Current().Random();
    const Vec3 origin = worldSpace ? Node().Position() : Vec3::Zero();
    const Vec3 localAim = direction.Normalized();
    const Vec3 aim = worldSpace ? Node().Rotation() * localAim : localAim;
    const float blend = Clamp01(spread);
    // When the pool is full the rest of count is dropped, not owed to a later frame.
    for (int i = 0; i < count && _alive < kMaxParticles; ++i) {
        const Vec3 scatter = random.InsideUnitSphere().Normalized();
        Vec3 heading = (aim * (1.0f - blend) + scatter * blend).Normalized();
        // At spread 0.5, a scatter exactly opposite to aim cancels it out.
        if (heading == Vec3::Zero()) heading = aim;
        Particle& p = _particles[static_cast<size_t>(_alive++)];
        p.position = origin;
        p.velocity = heading * speed;
        p.age = 0.0f;
        p.lifetime = lifetime;
    }
}

void ParticleEffect::Describe(TypeBuilder& t) {
    t.Field("burst", &ParticleEffect::burst)
        .Field("rate", &ParticleEffect::rate)
        .Field("duration", &ParticleEffect::duration)
        .Field("looping", &ParticleEffect::looping)
        .Field("playOnStart", &ParticleEffect::playOnStart)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("speed", &ParticleEffect::speed)
        .Field("spread", &ParticleEffect::spread)
        .Field("direction", &ParticleEffect::direction)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("size", &ParticleEffect::size)
        .Field("color", &ParticleEffect::color)
        .Field("endColor", &ParticleEffect::endColor)
        .Field("worldSpace", &ParticleEffect::worldSpace)
        .Field("ownRandom", &ParticleEffect::ownRandom)
        .Operation("Play", &ParticleEffect::Play)
        .Operation("Stop", &ParticleEffect::Stop);
}

}  // namespace sleigh

#include "sim/BallModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/core/TimeState.h"
#include "platform/math/MathUtil.h"

namespace sleigh {
namespace {

constexpr float kStep = TimeState::kFixedStep;  ///< seconds, the physics step
constexpr int kMostSteps = 750;                 ///< 15 seconds of flight
constexpr float kLipLook = 3.0f;                ///< metres before the crest where the climb's slope is read
constexpr float kFallDepth = 4.5f;   ///< below the lower rim a ball in a gap passes under the track
constexpr float kRideStep = 1.0f;    ///< metres of z per step of a ride
constexpr float kDiveYield = 0.85f;  ///< the part of the dive's pull a ride counts on while gathering speed
constexpr float kSlowestForward = 25.0f;  ///< the controller's lowest forward speed on the ground
constexpr float kDiveClimb = 0.17f;  ///< the steepest climb (rise per unit, 10°) the controller dives on
constexpr float kFar = 1e30f;        ///< beyond any course

}  // namespace

BallModel::Flight BallModel::Predict(Vec3 p, Vec3 v, float diveAccel) const {
    Flight flight;
    const float fall = gravity.y - diveAccel;
    // Higher than this above the track the ball meets it nowhere, however steep (with a margin over
    // rounding), so the slope there need not be read.
    const float steepest = _course.Steepest() * 1.01f + 0.01f;
    const float clear = radius * std::sqrt(1.0f + steepest * steepest) * 1.01f;
    // The ball never moves back along z, so the gaps (in z order, apart) behind it are done with.
    const std::vector<CourseProfile::Gap>& gaps = _course.Gaps();
    size_t nextGap = 0;
    float lowerRim = 0.0f;
    size_t rimOf = gaps.size();
    // The track's ceiling over the stretch the ball is above: clear above it, the ball is clear of the
    // track without reading its height.
    float ceilingUntil = p.z;
    float ceiling = 0.0f;
    const float endZ = _course.EndZ();
    const size_t gateCount = std::min(gates.size(), size_t{64});
    float gatesFrom = -kFar;  // no gate can be met before the ball reaches this z
    float seconds = 0.0f;
    uint64_t passed = 0;
    bool overGap = false;  // the last step was over a gap
    for (int i = 0; i < kMostSteps && p.z < endZ; ++i) {
        v.y = std::max(v.y + fall * kStep, lowestFall);
        v.z = std::max(v.z, 0.0f);
        p += v * kStep;
        seconds += kStep;
        if (p.z >= gatesFrom) gatesFrom = PassGates(p, gateCount, passed, flight);
        while (nextGap < gaps.size() && gaps[nextGap].to <= p.z) ++nextGap;
        if (nextGap < gaps.size() && p.z > gaps[nextGap].from) {
            if (rimOf != nextGap) {
                rimOf = nextGap;
                lowerRim = std::min(_course.HeightAt(gaps[nextGap].from), _course.HeightAt(gaps[nextGap].to));
            }
            if (p.y < lowerRim - kFallDepth) {
                flight.fell = true;
                break;
            }
            overGap = true;
            continue;
        }
        if (!(p.z < ceilingUntil)) ceiling = _course.CeilingFrom(p.z, ceilingUntil);
        if (p.y - ceiling > clear) {
            overGap = false;
            continue;
        }
        const float ground = _course.HeightAt(p.z);
        if (p.y - ground > clear) {
            overGap = false;
            continue;
        }
        const float slope = _course.SlopeAt(p.z, 2.0f);
        if (p.y - ground <= radius * std::sqrt(1.0f + slope * slope)) {
            // Coming out of a gap, a ball not clear above the far rim strikes its face or its edge.
            if (overGap && p.y < ground + radius) {
                flight.fell = flight.struckRim = true;
                break;
            }
            flight.angle = std::abs(std::atan2(-v.y, v.z) - std::atan(-slope)) * kRad2Deg;
            break;
        }
        overGap = false;
    }
    flight.seconds = seconds;
    flight.z = p.z;
    flight.y = p.y;
    flight.velocity = v;
    return flight;
}

float BallModel::PassGates(Vec3 p, size_t count, uint64_t& passed, Flight& flight) const {
    float next = kFar;
    for (size_t g = 0; g < count; ++g) {
        const Gate& gate = gates[g];
        if ((passed >> g) & 1u) continue;
        if (std::abs(p.z - gate.z) > gate.halfZ || std::abs(p.y - gate.y) > gate.halfY) {
            // The ball only moves on along z: a gate ahead waits for it, one behind it is done with.
            const float rounding = 1e-3f + std::abs(gate.z) * 1e-6f;
            const float entry = gate.z - gate.halfZ - rounding;
            if (p.z < entry) {
                next = std::min(next, entry);
            } else if (p.z <= gate.z + gate.halfZ + rounding) {
                next = std::min(next, p.z);
            }
            continue;
        }
        passed |= uint64_t{1} << g;
        ++(gate.positive ? flight.positiveGates : flight.negativeGates);
    }
    return next;
}

void BallModel::Lip(float crestZ, Vec3& position, Vec3& direction) const {
    const float climb = _course.SlopeAt(crestZ - kLipLook, 4.0f);
    const float forward = 1.0f / std::sqrt(1.0f + climb * climb);
    position = {0.0f, _course.HeightAt(crestZ) + radius, crestZ};
    direction = {0.0f, climb * forward, forward};
}

BallModel::Flight BallModel::TakeOff(float crestZ, float speed, float boost) const {
    Vec3 lip, direction;
    Lip(crestZ, lip, direction);
    return Predict(lip, direction * (speed * boost), 0.0f);
}

Vec3 BallModel::PointAt(float crestZ, float speed, float seconds) const {
    Vec3 p, direction;
    Lip(crestZ, p, direction);
    Vec3 v = direction * speed;
    const float fall = gravity.y;
    for (float t = 0.0f; t < seconds; t += kStep) {
        v.y = std::max(v.y + fall * kStep, lowestFall);
        p += v * kStep;
    }
    return p;
}

namespace {

/// One step of a ride's track: its slope's cosine, the length along it, the resistance per unit pull
/// (the slope and the friction along the step), and the square of the lowest speed there, worked out
/// only where a speed comes near it (it costs a division).
struct RideTrack {
    float slope, cosine, along, resistance;
    float surelyFaster;  ///< a speed squared above the lowest one on any track
    float slowestSq = -1.0f;
    float SlowestSq() {
        if (slowestSq < 0.0f) {
            const float slowest = kSlowestForward / cosine;
            slowestSq = slowest * slowest;
        }
        return slowestSq;
    }
};

/// The ride's speed squared after a step, pulled by gravity and the dive where the pedal dives.
[[gnu::always_inline]] inline float RideOn(float speedSq, BallModel::Pedal pedal, RideTrack& t, float g,
                                           float diveAccel, float friction) {
    // Diving pulls harder along a descent and presses the ball into the snow everywhere.
    const bool gains = t.slope < -friction;
    const bool dives = (pedal == BallModel::Pedal::GAIN && gains) ||
                       (pedal == BallModel::Pedal::BRAKE && !gains && t.slope < kDiveClimb);
    // The dive is held only from the frame after it is wanted, so it gathers a little less than its
    // full pull would; braking is counted in full.
    const float pull = g + (dives ? diveAccel * (pedal == BallModel::Pedal::GAIN ? kDiveYield : 1.0f) : 0.0f);
    speedSq = std::max(speedSq - 2.0f * pull * t.resistance * t.along, 0.0f);
    if (speedSq >= t.surelyFaster) return speedSq;
    return std::max(speedSq, t.SlowestSq());
}

constexpr int kRideLanes = 4;  ///< ride steps whose track is worked out together

/// Each step's cosine, length along the track and resistance from its slope, four steps at once where
/// the processor can (each lane rounds as the one-at-a-time arithmetic does).
void RideTracks(const float* slope, float friction, float* cosine, float* along, float* resistance) {
#if defined(__SSE__)
    const __m128 s = _mm_loadu_ps(slope);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 c = _mm_div_ps(one, _mm_sqrt_ps(_mm_add_ps(one, _mm_mul_ps(s, s))));
    _mm_storeu_ps(cosine, c);
    _mm_storeu_ps(along, _mm_div_ps(_mm_set1_ps(kRideStep), c));
    _mm_storeu_ps(resistance, _mm_add_ps(_mm_mul_ps(s, c), _mm_mul_ps(_mm_set1_ps(friction), c)));
#else
    for (int k = 0; k < kRideLanes; ++k) {
        cosine[k] = 1.0f / std::sqrt(1.0f + slope[k] * slope[k]);
        along[k] = kRideStep / cosine[k];
        resistance[k] = slope[k] * cosine[k] + friction * cosine[k];
    }
#endif
}

}  // namespace

template <typename Step>
void BallModel::WalkRide(float z, float toZ, Step&& step) const {
    // Each step reads the track over its own metre; where a step's near end falls on the last one's
    // far end (nearly always), that height is taken again instead of read anew.
    float lastFar = 0.0f, lastFarHeight = 0.0f;
    bool anyLast = false;
    // The lowest speed is 25 / cosine: on the steepest track (with a margin over rounding) it is no more
    // than this.
    const float steepest = _course.Steepest() * 1.01f + 0.01f;
    const float surelyFaster = kSlowestForward * kSlowestForward * (1.0f + steepest * steepest) * 1.01f;
    float at = z;
    while (at < toZ) {
        float slope[kRideLanes] = {};
        int steps = 0;
        for (; steps < kRideLanes && at < toZ; ++steps, at += kRideStep) {
            const float middle = at + kRideStep * 0.5f;
            const float farZ = middle + kRideStep * 0.5f;
            const float nearZ = middle - kRideStep * 0.5f;
            const float nearHeight = anyLast && nearZ == lastFar ? lastFarHeight : _course.HeightAt(nearZ);
            const float farHeight = _course.HeightAt(farZ);
            lastFar = farZ;
            lastFarHeight = farHeight;
            anyLast = true;
            slope[steps] = (farHeight - nearHeight) / kRideStep;
        }
        float cosine[kRideLanes], along[kRideLanes], resistance[kRideLanes];
        RideTracks(slope, friction, cosine, along, resistance);
        for (int k = 0; k < steps; ++k) {
            RideTrack t{slope[k], cosine[k], along[k], resistance[k], surelyFaster};
            step(t);
        }
    }
}

float BallModel::Ride(float z, float speed, float toZ, Pedal pedal) const {
    const float g = -gravity.y;
    float speedSq = speed * speed;
    WalkRide(z, toZ, [&](RideTrack& t) { speedSq = RideOn(speedSq, pedal, t, g, diveAccel, friction); });
    return std::sqrt(speedSq);
}

BallModel::RideSpeeds BallModel::RideEach(float z, float speed, float toZ) const {
    const float g = -gravity.y;
    float coast = speed * speed, brake = coast, gain = coast;
    WalkRide(z, toZ, [&](RideTrack& t) {
        coast = RideOn(coast, Pedal::COAST, t, g, diveAccel, friction);
        brake = RideOn(brake, Pedal::BRAKE, t, g, diveAccel, friction);
        gain = RideOn(gain, Pedal::GAIN, t, g, diveAccel, friction);
    });
    return {std::sqrt(coast), std::sqrt(brake), std::sqrt(gain)};
}

float BallModel::SpeedAfterLanding(const Flight& flight) const {
    const float slope = _course.SlopeAt(flight.z, 2.0f);
    const Vec3 along = Vec3{0.0f, slope, 1.0f}.Normalized();
    return std::max(flight.velocity.Dot(along), kSlowestForward);
}

}  // namespace sleigh

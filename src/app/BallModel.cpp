#include "app/BallModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/MathUtil.h"

namespace sleigh {
namespace {

constexpr float kStep = 0.02f;       ///< seconds, the physics step
constexpr int kMostSteps = 750;      ///< 15 seconds of flight
constexpr float kLipLook = 3.0f;     ///< metres before the crest where the climb's slope is read
constexpr float kFallDepth = 4.5f;   ///< below the lower rim a ball in a gap passes under the track
constexpr float kRideStep = 1.0f;    ///< metres of z per step of a ride
constexpr float kDiveYield = 0.85f;  ///< the part of the dive's pull a ride counts on while gathering speed
constexpr float kSlowestForward = 25.0f;  ///< the controller's lowest forward speed on the ground
constexpr float kDiveClimb = 0.17f;  ///< the steepest climb (rise per unit, 10°) the controller dives on

}  // namespace

BallModel::Flight BallModel::Predict(Vec3 p, Vec3 v, float diveAccel) const {
    Flight flight;
    const float fall = gravity.y - diveAccel;
    uint64_t passed = 0;
    bool overGap = false;  // the last step was over a gap
    for (int i = 0; i < kMostSteps && p.z < _course.EndZ(); ++i) {
        v.y = std::max(v.y + fall * kStep, lowestFall);
        v.z = std::max(v.z, 0.0f);
        p += v * kStep;
        flight.seconds += kStep;
        for (size_t g = 0; g < gates.size() && g < 64; ++g) {
            const Gate& gate = gates[g];
            if ((passed >> g) & 1u) continue;
            if (std::abs(p.z - gate.z) > gate.halfZ || std::abs(p.y - gate.y) > gate.halfY) continue;
            passed |= uint64_t{1} << g;
            ++(gate.positive ? flight.positiveGates : flight.negativeGates);
        }
        if (const CourseProfile::Gap* gap = _course.GapAt(p.z)) {
            const float lowerRim = std::min(_course.HeightAt(gap->from), _course.HeightAt(gap->to));
            if (p.y < lowerRim - kFallDepth) {
                flight.fell = true;
                break;
            }
            overGap = true;
            continue;
        }
        const float ground = _course.HeightAt(p.z);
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
    flight.z = p.z;
    flight.y = p.y;
    flight.velocity = v;
    return flight;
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

float BallModel::Ride(float z, float speed, float toZ, Pedal pedal) const {
    const float g = -gravity.y;
    float speedSq = speed * speed;
    for (float at = z; at < toZ; at += kRideStep) {
        const float slope = _course.SlopeAt(at + kRideStep * 0.5f, kRideStep);
        const float cosine = 1.0f / std::sqrt(1.0f + slope * slope);
        const float along = kRideStep / cosine;
        // Diving pulls harder along a descent and presses the ball into the snow everywhere.
        const bool gains = slope < -friction;
        const bool dives =
            (pedal == Pedal::GAIN && gains) || (pedal == Pedal::BRAKE && !gains && slope < kDiveClimb);
        // The dive is held only from the frame after it is wanted, so it gathers a little less than its
        // full pull would; braking is counted in full.
        const float pull = g + (dives ? diveAccel * (pedal == Pedal::GAIN ? kDiveYield : 1.0f) : 0.0f);
        speedSq = std::max(speedSq - 2.0f * pull * (slope * cosine + friction * cosine) * along, 0.0f);
        const float slowest = kSlowestForward / cosine;
        speedSq = std::max(speedSq, slowest * slowest);
    }
    return std::sqrt(speedSq);
}

float BallModel::SpeedAfterLanding(const Flight& flight) const {
    const float slope = _course.SlopeAt(flight.z, 2.0f);
    const Vec3 along = Vec3{0.0f, slope, 1.0f}.Normalized();
    return std::max(flight.velocity.Dot(along), kSlowestForward);
}

}  // namespace sleigh

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/physics/PhysicsWorld.h"
#include "sim/CourseProfile.h"

namespace sleigh {

/// How the ball moves over a course, as the dive-and-fly controller moves it. In the air: gravity, the
/// dive's pull when it is held, the lowest vertical speed, no forward speed lost; a flight ends where it
/// meets the track (with the landing angle the controller grades) or where it drops into a gap below the
/// rims. On the track: gravity and the dive along the slope, the snow's friction, the controller's
/// lowest forward speed. The bot plans with it, and the course generator checks and decorates the
/// courses it lays out with it.
class BallModel {
public:
    /// How the ball is ridden along the track: without diving, diving where it gathers speed (descents
    /// steeper than the friction), or diving where it brakes (the flat and climbs gentle enough for the
    /// controller to dive on).
    enum class Pedal { COAST, GAIN, BRAKE };

    /// A gate's trigger box as the ball's centre meets it (the ball's radius included).
    struct Gate {
        float z, y, halfZ, halfY;
        bool positive;  ///< "+" and "x" gates; "-" and "/" are negative
    };
    /// The speeds one ride reaches with each pedal.
    struct RideSpeeds {
        float coast = 0.0f;
        float brake = 0.0f;
        float gain = 0.0f;
    };
    struct Flight {
        float z = 0.0f;
        float y = 0.0f;
        float seconds = 0.0f;
        float angle = 180.0f;    ///< degrees between the ball's up axis and the ground normal at the landing
        bool fell = false;       ///< dropped into a gap (or struck its far rim)
        bool struckRim = false;  ///< met the far rim's face, where the ball may be thrown up or down
        int positiveGates = 0;   ///< standing positive gates passed on the way
        int negativeGates = 0;
        Vec3 velocity;  ///< at the end
        bool Lands(float goodAngle) const { return !fell && angle <= goodAngle; }
    };

    /// The fastest take-off a good flight is planned with.
    static constexpr float kFastestTakeOff = 80.0f;

    explicit BallModel(const CourseProfile& course) : _course(course) {}

    float radius = 1.0f;
    float lowestFall = -100.0f;  ///< the controller's lowest vertical speed
    float diveAccel = 100.0f;    ///< m/s² the dive adds to gravity
    float friction = 0.08f;      ///< between the ball and the track (the two surfaces' frictions multiplied)
    Vec3 gravity = PhysicsWorld::kDefaultGravity;
    std::vector<Gate> gates;

    /// The path from `position` with `velocity`, with `diveAccel` (m/s², downward) from the dive on top
    /// of gravity.
    Flight Predict(Vec3 position, Vec3 velocity, float diveAccel) const;
    /// A floating flight from the crest at `crestZ` with `speed` along the climb before it, the velocity
    /// multiplied by `boost` (a boosted take-off).
    Flight TakeOff(float crestZ, float speed, float boost = 1.0f) const;
    /// Where the ball leaves the crest at `crestZ` and its direction (unit, in the y-z plane).
    void Lip(float crestZ, Vec3& position, Vec3& direction) const;
    /// The point of a floating flight from the crest after `seconds`.
    Vec3 PointAt(float crestZ, float speed, float seconds) const;
    /// The speed a ball at z with `speed` has at `toZ`, ridden on the track there.
    float Ride(float z, float speed, float toZ, Pedal pedal) const;
    /// Ride with each of the three pedals in one pass over the track (the same speeds as three rides).
    RideSpeeds RideEach(float z, float speed, float toZ) const;
    /// The speed along the track right after a landing: the part of the flight's velocity along it.
    float SpeedAfterLanding(const Flight& flight) const;

private:
    /// Counts the first `count` gates not yet passed that the ball at p meets; returns the z before
    /// which none of the rest can be met.
    float PassGates(Vec3 p, size_t count, uint64_t& passed, Flight& flight) const;
    /// Walks a ride from z to `toZ` a step at a time, handing each step's track to `step`.
    template <typename Step>
    void WalkRide(float z, float toZ, Step&& step) const;

    const CourseProfile& _course;
};

}  // namespace sleigh

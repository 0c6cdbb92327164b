#pragma once
#include <array>
#include <string>
#include <vector>

#include "levelgen/SegmentLibrary.h"
#include "platform/spline/SplineCurve.h"
#include "sim/BallModel.h"
#include "sim/CourseProfile.h"

namespace sleigh {

/// A course as the generator lays it out, shared by its steps: the row of segments end to end, the
/// track's height along z sampled from them, the ball's model over that track, and what the steps
/// found (the jumps) and placed (the gates). The model reads the profile in place, so a layout is
/// neither copied nor moved.
class CourseLayout {
public:
    /// Degrees off the ground a landing is BAD at (a good flight lands within 30).
    static constexpr float kBadLanding = 45.0f;
    /// The dive controller's lowest forward speed on the ground.
    static constexpr float kSlowestForward = 25.0f;

    struct Segment {
        const ShapeSpec* shape = nullptr;  ///< null for the run-out
        std::string name;
        std::vector<std::array<float, 2>> steps;  ///< (advance along z, change of height)
        std::vector<float> valleys;               ///< local z of the valley gates
        SplineCurve curve;
        Vec3 origin;
    };
    /// The take-off from the crest before a middle or last segment.
    struct Jump {
        float crestZ = 0.0f;
        float slowest = 0.0f;
        float good = 0.0f;     ///< the take-off speed in the middle of the widest run of good ones
        float fastest = 0.0f;  ///< the top of the widest run of good take-off speeds
        float clears = 0.0f;   ///< over a gap, the slowest take-off that reaches its far side; 0 without one
    };
    /// A gate's place: AIR on the good flight, WEAK where a weak take-off comes down under it, VALLEY in a
    /// valley; a choice row is a CHOICE_LOW gate on the ground and a CHOICE_HIGH one above it at the
    /// same z, on the good flight.
    struct Gate {
        float z, y;
        enum class Kind { AIR, WEAK, VALLEY, CHOICE_LOW, CHOICE_HIGH } kind;
        std::string label;
    };

    explicit CourseLayout(float friction) : flight(profile) { flight.friction = friction; }
    CourseLayout(const CourseLayout&) = delete;
    CourseLayout& operator=(const CourseLayout&) = delete;

    /// Lays `row` end to end from the origin (each segment's curve through its steps) and samples the
    /// profile from it; clears the jumps and gates found on the course before.
    void LayOut(std::vector<Segment> row);

    std::vector<Segment> segments;
    CourseProfile profile;
    BallModel flight;         ///< the ball over `profile`, with the track's friction
    std::vector<Jump> jumps;  ///< one per take-off between two segments, first to last
    std::vector<Gate> gates;  ///< in course order
};

}  // namespace sleigh

#include "levelgen/JumpCheck.h"

#include <algorithm>
#include <cstdio>

namespace sleigh {

std::string JumpCheck::Run() {
    const BallModel& flight = _layout.flight;
    const std::vector<CourseLayout::Segment>& segments = _layout.segments;
    _layout.jumps.clear();
    for (size_t k = 1; k + 1 < segments.size(); ++k) {
        CourseLayout::Jump jump;
        jump.crestZ = segments[k].origin.z;
        Vec3 lip, direction;
        flight.Lip(jump.crestZ, lip, direction);
        jump.slowest = CourseLayout::kSlowestForward / std::max(direction.z, 0.1f);
        float runStart = -1.0f, bestStart = 0.0f, bestEnd = -1.0f;
        for (float speed = jump.slowest; speed <= BallModel::kFastestTakeOff + 0.5f; speed += 1.0f) {
            if (!flight.TakeOff(jump.crestZ, speed).Lands(kGoodLanding)) {
                runStart = -1.0f;
                continue;
            }
            if (runStart < 0.0f) runStart = speed;
            if (speed - runStart > bestEnd - bestStart) {
                bestStart = runStart;
                bestEnd = speed;
            }
        }
        char where[96];
        std::snprintf(where, sizeof where, "the take-off into %s at z %.0f", segments[k].name.c_str(),
                      jump.crestZ);
        if (bestEnd - bestStart < kNarrowestWindow) return std::string(where) + " has no good flight";
        const float ungathered = UngatheredSpeed(k, jump.slowest);
        const ShapeSpec& shape = *segments[k].shape;
        if (shape.gapKind == "dive") {
            const std::string problem = CheckDiveGap(jump, ungathered);
            if (!problem.empty()) return std::string(where) + problem;
        } else if (shape.hasGap && !FallsShort(jump, ungathered)) {
            char speed[48];
            std::snprintf(speed, sizeof speed, " (at %.0f m/s)", ungathered);
            return std::string(where) + " clears the gap without gathering speed" + speed;
        }
        if (shape.hasGap) jump.clears = SlowestClearing(jump);
        // The gates go on a flight a careful player takes: a little above the slowest good take-off.
        jump.fastest = bestEnd;
        jump.good = std::min(bestStart + kCarefulAbove, (bestStart + bestEnd) * 0.5f);
        _layout.jumps.push_back(jump);
    }
    return "";
}

/// The speed a ball left alone has at the crest into segment k: the slowest take-off over the crest
/// before, its landing, and the ride without diving from there.
float JumpCheck::UngatheredSpeed(size_t k, float slowest) const {
    const BallModel& flight = _layout.flight;
    const float crestZ = _layout.segments[k].origin.z;
    if (k == 1)
        return std::max(slowest,
                        flight.Ride(_layout.profile.StartZ(), 0.0f, crestZ, BallModel::Pedal::COAST));
    const CourseLayout::Jump& before = _layout.jumps[k - 2];
    const BallModel::Flight landing = flight.TakeOff(before.crestZ, before.slowest);
    if (landing.fell || landing.z >= crestZ) return slowest;
    const float landed = landing.angle > CourseLayout::kBadLanding ? 0.0f : flight.SpeedAfterLanding(landing);
    return std::max(slowest, flight.Ride(landing.z, landed, crestZ, BallModel::Pedal::COAST));
}

/// A ball that has not gathered speed (a little more than one left alone would have) drops into the gap.
bool JumpCheck::FallsShort(const CourseLayout::Jump& jump, float ungathered) const {
    for (float speed = jump.slowest; speed <= ungathered * kUngatheredMargin; speed += 0.5f) {
        const BallModel::Flight flight = _layout.flight.TakeOff(jump.crestZ, speed);
        if (!flight.fell || flight.struckRim) return false;
    }
    return true;
}

/// A gap that teaches diving: a ball left alone clears it, one that dives from the lip on falls in.
std::string JumpCheck::CheckDiveGap(const CourseLayout::Jump& jump, float ungathered) const {
    const BallModel& flight = _layout.flight;
    if (flight.TakeOff(jump.crestZ, ungathered).fell) return " drops a ball left alone into its gap";
    Vec3 lip, direction;
    flight.Lip(jump.crestZ, lip, direction);
    if (!flight.Predict(lip, direction * BallModel::kFastestTakeOff, flight.diveAccel).fell)
        return " lets a ball that dives over it clear its gap";
    return "";
}

/// The slowest take-off from the jump's crest that does not fall into its gap.
float JumpCheck::SlowestClearing(const CourseLayout::Jump& jump) const {
    for (float speed = jump.slowest; speed <= BallModel::kFastestTakeOff; speed += 0.5f)
        if (!_layout.flight.TakeOff(jump.crestZ, speed).fell) return speed;
    return BallModel::kFastestTakeOff;
}

}  // namespace sleigh

#include "levelgen/GatePlacement.h"

#include <algorithm>
#include <cmath>

#include "levelgen/JumpCheck.h"
#include "platform/math/MathUtil.h"

namespace sleigh {
namespace {

constexpr float kLipSpeed = 45.0f;     ///< m/s a ball leaves a steep lip with at most in play
constexpr float kBendSpan = 4.0f;      ///< metres either side of a point its bend is read over
constexpr float kBend = 8.0f;          ///< degrees a track falls away by where a fast ball leaves it
constexpr float kBoostedRise = 26.0f;  ///< the dive controller's vertical take-off speed for a boost
constexpr float kTakeOffDelay = 0.3f;  ///< seconds off the track before the controller takes off
constexpr float kChoiceStep = 0.05f;   ///< seconds between the points of a flight searched for a choice row
constexpr float kChoiceSightSeconds = 2.0f;  ///< a choice row's lower label is in sight this long before
constexpr float kEyeAbove = 12.0f;           ///< the camera rig above the ball
constexpr float kEyeBehind = 22.0f;          ///< and behind it
constexpr float kLabelAbove = 9.2f;          ///< a gate's label above its node

}  // namespace

HerdBudget GatePlacement::Place(RandomService& random) {
    std::vector<CourseLayout::Gate> wanted = WantedGates();
    // A choice row stands only where doubling fits the herd: a row labelled without "x2" is left out and
    // the gates are placed and labelled again without it.
    for (;;) {
        PlaceWanted(wanted);
        HerdBudget herd = Label(random);
        const std::vector<CourseLayout::Gate>& gates = _layout.gates;
        const auto plain = std::find_if(gates.begin(), gates.end(), [&](const CourseLayout::Gate& g) {
            if (g.kind != CourseLayout::Gate::Kind::CHOICE_LOW) return false;
            const CourseLayout::Gate& upper = *(&g + 1);
            return g.label != "x2" && upper.label != "x2";
        });
        if (plain == gates.end()) return herd;
        const float z = plain->z;
        std::erase_if(wanted, [&](const CourseLayout::Gate& g) {
            return g.z == z && (g.kind == CourseLayout::Gate::Kind::CHOICE_LOW ||
                                g.kind == CourseLayout::Gate::Kind::CHOICE_HIGH);
        });
    }
}

void GatePlacement::PlaceWanted(const std::vector<CourseLayout::Gate>& wanted) {
    using Kind = CourseLayout::Gate::Kind;
    std::vector<CourseLayout::Gate>& gates = _layout.gates;
    gates.clear();
    int rows = 0;
    // A choice row claims its place as one: its upper gate comes right after its lower one.
    for (const Kind kind : {Kind::CHOICE_LOW, Kind::AIR, Kind::WEAK, Kind::VALLEY})
        for (size_t i = 0; i < wanted.size(); ++i) {
            const CourseLayout::Gate& g = wanted[i];
            if (g.kind != kind || (kind == Kind::CHOICE_LOW && rows == kChoiceRows)) continue;
            const bool clear = std::none_of(gates.begin(), gates.end(), [&](const CourseLayout::Gate& o) {
                return std::abs(o.z - g.z) < kGateGap;
            });
            if (!clear) continue;
            gates.push_back(g);
            if (kind == Kind::CHOICE_LOW) {
                gates.push_back(wanted[i + 1]);
                ++rows;
            }
        }
    std::sort(gates.begin(), gates.end(), [](const CourseLayout::Gate& a, const CourseLayout::Gate& b) {
        return a.z < b.z || (a.z == b.z && a.y < b.y);
    });
}

/// Every gate the course's shapes ask for, before they keep their distance.
std::vector<CourseLayout::Gate> GatePlacement::WantedGates() const {
    const BallModel& flight = _layout.flight;
    const std::vector<CourseLayout::Segment>& segments = _layout.segments;
    std::vector<CourseLayout::Gate> wanted;
    const std::vector<TakeOffPlace> places = TakeOffPlaces();
    for (size_t k = 1; k + 1 < segments.size(); ++k) {
        const ShapeSpec& shape = *segments[k].shape;
        const CourseLayout::Jump& jump = _layout.jumps[k - 1];
        float z = 0.0f, upper = 0.0f;
        if (ChoiceRow(jump, places, z, upper)) {
            wanted.push_back({z, _layout.profile.HeightAt(z), CourseLayout::Gate::Kind::CHOICE_LOW, ""});
            wanted.push_back({z, upper, CourseLayout::Gate::Kind::CHOICE_HIGH, ""});
        }
        const BallModel::Flight good = flight.TakeOff(jump.crestZ, jump.good);
        if (shape.airGate) {
            const Vec3 p = flight.PointAt(jump.crestZ, jump.good, good.seconds * 0.5f);
            wanted.push_back({p.z, p.y - kGateCentre, CourseLayout::Gate::Kind::AIR, ""});
        }
        const BallModel::Flight weak = flight.TakeOff(jump.crestZ, jump.slowest);
        if (shape.weakGate && !weak.fell) {
            Vec3 lip, direction;
            flight.Lip(jump.crestZ, lip, direction);
            const float seconds = (weak.z - lip.z) / (direction.z * jump.good);
            const float ground = _layout.profile.HeightAt(weak.z);
            const bool overflown =
                seconds < good.seconds && flight.PointAt(jump.crestZ, jump.good, seconds).y >
                                              ground + kGateHeight + 2.0f * flight.radius;
            if (overflown) wanted.push_back({weak.z, ground, CourseLayout::Gate::Kind::WEAK, ""});
        }
    }
    for (const CourseLayout::Segment& seg : segments)
        for (float z : seg.valleys) {
            const float at = seg.origin.z + z;
            wanted.push_back({at, _layout.profile.HeightAt(at), CourseLayout::Gate::Kind::VALLEY, ""});
        }
    return wanted;
}

/// The labels from the herd a run can have at each gate, within what the camera frames whole.
HerdBudget GatePlacement::Label(RandomService& random) {
    const std::vector<TakeOffPlace> places = TakeOffPlaces();
    std::vector<HerdBudget::Gate> gates;
    for (const CourseLayout::Gate& g : _layout.gates) {
        switch (g.kind) {
            case CourseLayout::Gate::Kind::AIR:
                gates.push_back({g.z, HerdBudget::Place::AIR, false});
                break;
            case CourseLayout::Gate::Kind::WEAK:
                gates.push_back({g.z, HerdBudget::Place::WEAK, true});
                break;
            case CourseLayout::Gate::Kind::VALLEY:
                gates.push_back({g.z, HerdBudget::Place::VALLEY, Overflown(g, places)});
                break;
            case CourseLayout::Gate::Kind::CHOICE_LOW:
            case CourseLayout::Gate::Kind::CHOICE_HIGH:
                gates.push_back({g.z, HerdBudget::Place::CHOICE, true});
                break;
        }
    }
    HerdBudget herd(_largestHerd, _difficulty);
    const std::vector<std::string> labels = herd.Label(gates, Bonuses(places), random);
    for (size_t i = 0; i < _layout.gates.size(); ++i) _layout.gates[i].label = labels[i];
    return herd;
}

bool GatePlacement::ChoiceRow(const CourseLayout::Jump& jump, const std::vector<TakeOffPlace>& places,
                              float& z, float& upper) const {
    // The careful take-off the gates are placed for, or the first faster one that has a row.
    for (float speed = jump.good; speed <= jump.fastest; speed += 1.0f)
        if (ChoiceRowAt(jump, speed, places, z, upper)) return true;
    return false;
}

bool GatePlacement::ChoiceRowAt(const CourseLayout::Jump& jump, float speed,
                                const std::vector<TakeOffPlace>& places, float& z, float& upper) const {
    const BallModel& flight = _layout.flight;
    const CourseProfile& profile = _layout.profile;
    const BallModel::Flight floating = flight.TakeOff(jump.crestZ, speed);
    if (!floating.Lands(JumpCheck::kGoodLanding)) return false;
    Vec3 lip, direction;
    flight.Lip(jump.crestZ, lip, direction);
    const BallModel::Flight dive = flight.Predict(lip, direction * speed, flight.diveAccel);
    if (dive.fell || dive.angle > JumpCheck::kGoodLanding) return false;
    for (float t = 0.0f; t < floating.seconds; t += kChoiceStep) {
        const Vec3 p = flight.PointAt(jump.crestZ, speed, t);
        if (p.z < dive.z + kChoiceRunIn || profile.GapAt(p.z) || p.y - profile.HeightAt(p.z) < kChoiceRise)
            continue;
        const CourseProfile::Gap* gap = profile.NextGap(dive.z);
        if (gap && gap->from < p.z) return false;
        for (const TakeOffPlace& place : places)
            if (place.z > dive.z && place.z < p.z) return false;
        // The lower banner stands downhill past the crest: the camera must see it over the crest from
        // where the ball is a few seconds before.
        const float from = p.z - kChoiceSightSeconds * speed;
        const Vec3 eye{0.0f, profile.HeightAt(from) + flight.radius + kEyeAbove, from - kEyeBehind};
        if (!profile.InSight(eye, {0.0f, profile.HeightAt(p.z) + kLabelAbove, p.z})) return false;
        z = p.z;
        upper = p.y - kGateCentre;
        return true;
    }
    return false;
}

std::string GatePlacement::CheckHerd(const HerdBudget& herd) const {
    if (herd.Highest() <= _largestHerd) return "";
    return "its gates let a run grow a herd of " + std::to_string(herd.Highest()) + ", more than the " +
           std::to_string(_largestHerd) + " the camera frames whole";
}

std::vector<GatePlacement::TakeOffPlace> GatePlacement::TakeOffPlaces() const {
    const CourseProfile& profile = _layout.profile;
    std::vector<TakeOffPlace> places;
    const auto angle = [&](float z) { return std::atan(profile.SlopeAt(z, kBendSpan)) * kRad2Deg; };
    bool bending = false;
    float steepest = -1e9f;
    for (float z = profile.StartZ() + kBendSpan; z < profile.EndZ() - kBendSpan; z += 1.0f) {
        const bool gapRim = profile.GapAt(z + 1.0f) && !profile.GapAt(z);
        const bool convex = !profile.GapAt(z) && angle(z + kBendSpan) - angle(z - kBendSpan) < -kBend;
        if (!bending) steepest = -1e9f;
        if (convex || gapRim) steepest = std::max(steepest, profile.SlopeAt(z - kBendSpan, kBendSpan));
        if (gapRim || (bending && !convex)) places.push_back({z, steepest});
        bending = convex && !gapRim;
    }
    return places;
}

bool GatePlacement::Overflown(const CourseLayout::Gate& g, const std::vector<TakeOffPlace>& places) const {
    BallModel model = _layout.flight;
    model.gates = {
        {g.z, g.y + kGateCentre, kGateDepth * 0.5f + model.radius, kGateHeight * 0.5f + model.radius, false}};
    for (const TakeOffPlace& place : places) {
        if (place.z >= g.z) break;
        Vec3 lip, direction;
        model.Lip(place.z, lip, direction);
        for (float speed = CourseLayout::kSlowestForward / std::max(direction.z, 0.1f);
             speed <= BallModel::kFastestTakeOff; speed += 1.0f) {
            const BallModel::Flight flight = model.TakeOff(place.z, speed);
            if (!flight.fell && flight.angle <= CourseLayout::kBadLanding && flight.z > g.z &&
                flight.negativeGates == 0)
                return true;
        }
    }
    return false;
}

/// The places a boosted take-off may leave from (a climb steep enough that a ball leaving it rises
/// faster than the boost asks), each with the most its bonus gate adds: "+" twice the run of good
/// landings, and a run holds at most one landing per take-off place before.
std::vector<HerdBudget::Bonus> GatePlacement::Bonuses(const std::vector<TakeOffPlace>& places) {
    std::vector<HerdBudget::Bonus> bonuses;
    int before = 0;
    for (const TakeOffPlace& place : places) {
        const float up = place.steepest / std::sqrt(1.0f + place.steepest * place.steepest);
        // The controller boosts a moment after the ball has left, with the speed gravity leaves it.
        const float rise = up * kLipSpeed + PhysicsWorld::kDefaultGravity.y * kTakeOffDelay;
        if (before > 0 && rise > kBoostedRise) bonuses.push_back({place.z, 2 * before});
        ++before;
    }
    return bonuses;
}

}  // namespace sleigh

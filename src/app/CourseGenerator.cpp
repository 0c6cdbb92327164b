#include "app/CourseGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/BallModel.h"
#include "app/CourseProfile.h"
#include "app/HerdBudget.h"
#include "platform/content/ContentLimits.h"
#include "platform/core/TextFile.h"
#include "platform/math/MathUtil.h"
#include "platform/math/RandomService.h"
#include "platform/spline/SplineCurve.h"
#include "platform/spline/TrackViewMesh.h"

namespace sleigh {
namespace {

using Json = nlohmann::ordered_json;

constexpr float kGoodLanding = 30.0f;     ///< degrees off the ground a good flight lands within (45 is BAD)
constexpr float kSlowestForward = 25.0f;  ///< the dive controller's lowest forward speed on the ground
constexpr float kNarrowestWindow = 8.0f;  ///< m/s of good take-off speeds every jump offers at least
constexpr float kCarefulAbove = 5.0f;     ///< m/s above the slowest good take-off the gates are placed for
constexpr float kGateGap = 32.0f;         ///< metres of z between gates (the authoring check asks 30)
constexpr float kGateCentre = 3.0f;       ///< the gate template's trigger box centre above its node
constexpr float kGateHeight = 6.0f;       ///< and its height
constexpr float kGateDepth = 1.0f;        ///< and its depth along the course
constexpr float kFinishAhead = 60.0f;     ///< metres of run-out before the finish area
constexpr float kFirstStepAhead = 7.0f;   ///< from the finish area to the middle of its first step (6 to 12)
constexpr float kFinishHeight = 36.0f;    ///< how high above the run-out the steps and the volume reach
constexpr float kFailBelowCourse = 80.0f;
constexpr float kFailBeyondEnds =
    2000.0f;                            ///< metres the course's fail volume reaches past both ends, together
constexpr float kFailBelowRim = 0.05f;  ///< a gap's fail volume's top below a ball resting on its far rim
constexpr float kUngatheredMargin = 1.12f;  ///< times the speed of a ball left alone that still falls short
constexpr float kBadLanding = 45.0f;
constexpr float kBoostedRise = 26.0f;    ///< the dive controller's vertical take-off speed for a boost
constexpr float kTakeOffDelay = 0.3f;    ///< seconds off the track before the controller takes off
constexpr float kLipSpeed = 45.0f;       ///< m/s a ball leaves a steep lip with at most in play
constexpr float kBendSpan = 4.0f;        ///< metres either side of a point its bend is read over
constexpr float kBend = 8.0f;            ///< degrees a track falls away by where a fast ball leaves it
constexpr float kWarningSeconds = 2.5f;  ///< seconds before a gap's lip its warning stands
constexpr float kCheckDepth = 4.0f;      ///< metres of z the take-off check covers before a gap's lip
constexpr float kCheckHeight = 20.0f;    ///< and how high it reaches
constexpr float kScenerySink = 0.3f;     ///< metres scenery stands into the snow, so it never floats
constexpr uint64_t kScenerySeed = 0x5ce7e5ce7e5ull;  ///< mixed into the level's seed for its scenery
constexpr int kAttempts = 60;
constexpr int kRowSearchSteps = 20000;

struct Segment {
    const ShapeSpec* shape = nullptr;
    std::string name;
    std::vector<std::array<float, 2>> steps;  ///< (advance along z, change of height)
    std::vector<float> valleys;               ///< local z of the valley gates
    SplineCurve curve;
    Vec3 origin;
};

struct Jump {
    float crestZ = 0.0f;
    float slowest = 0.0f;
    float good = 0.0f;     ///< the take-off speed in the middle of the widest run of good ones
    float fastest = 0.0f;  ///< the top of the widest run of good take-off speeds
    float clears = 0.0f;   ///< over a gap, the slowest take-off that reaches its far side; 0 without one
};

struct Gate {
    float z, y;
    enum class Kind { AIR, WEAK, VALLEY } kind;
    std::string label;
};

float Round3(float v) { return std::round(v * 1000.0f) / 1000.0f; }

const ShapeSpec& PickWeighted(RandomService& random, const std::vector<const ShapeSpec*>& shapes) {
    float total = 0.0f;
    for (const ShapeSpec* s : shapes) total += s->weight;
    float at = random.Range(0.0f, total);
    for (const ShapeSpec* s : shapes) {
        if (at < s->weight) return *s;
        at -= s->weight;
    }
    return *shapes.back();
}

class Builder {
public:
    Builder(const SegmentLibrary& library, const LevelRecipe& recipe)
        : _library(library), _recipe(recipe), _random(recipe.seed), _flight(_profile) {
        _flight.friction = library.track.friction;  // the ball's own is 1
    }

    /// Dresses the level in a theme (null: the segment library's plain look); tall scenery keeps out of
    /// `corridor`.
    void Dress(const ThemeSpec* theme, const CameraCorridor& corridor) {
        _theme = theme;
        _corridor = corridor;
    }

    GeneratedLevel Build() {
        std::string problem;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            PickRow();
            ShapeRow();
            problem = CheckJumps();
            if (problem.empty()) {
                PlaceGates();
                problem = CheckHerd();
            }
            if (problem.empty()) return Assemble();
        }
        throw std::runtime_error(_recipe.name + ": no row of segments gave a course that can be won in " +
                                 std::to_string(kAttempts) + " draws (the last: " + problem + ")");
    }

private:
    float D() const { return _recipe.difficulty; }

    bool Allowed(const ShapeSpec& s, ShapeSpec::Place place) const {
        return s.place == place && s.from <= D() + 1e-4f && D() <= s.to + 1e-4f;
    }

    std::vector<const ShapeSpec*> Candidates(ShapeSpec::Place place, const std::string& lip,
                                             const std::string& notAfter) const {
        std::vector<const ShapeSpec*> out;
        for (const ShapeSpec& s : _library.shapes)
            if (Allowed(s, place) && s.Follows(lip) && s.name != notAfter) out.push_back(&s);
        return out;
    }

    void PickRow() {
        _row.clear();
        const int middle = _recipe.segments > 0 ? _recipe.segments : 4 + static_cast<int>(2.99f * D());
        const int gaps = GapCount(middle);
        std::vector<const ShapeSpec*> firsts;
        for (const ShapeSpec& s : _library.shapes)
            if (Allowed(s, ShapeSpec::Place::FIRST)) firsts.push_back(&s);
        _rowSearchLeft = kRowSearchSteps;
        for (const ShapeSpec* first : WeightedOrder(firsts)) {
            _row.assign(1, first);
            if (PickMiddle(middle, gaps)) return;
        }
        throw std::runtime_error(_recipe.name + ": no row of " + std::to_string(middle) + " segments with " +
                                 std::to_string(gaps) +
                                 " gaps can be built from the library at this difficulty");
    }

    /// Gaps the row has at least: the recipe's count, else one from a difficulty of 0.15 and more with it.
    int GapCount(int middle) const {
        if (_recipe.gaps >= 0) return std::min(middle, _recipe.gaps);
        return D() < 0.15f ? 0 : std::min(middle, 1 + static_cast<int>(D() * 2.5f));
    }

    /// The shapes in a random order where heavier ones tend to come first.
    std::vector<const ShapeSpec*> WeightedOrder(std::vector<const ShapeSpec*> shapes) {
        std::vector<const ShapeSpec*> order;
        while (!shapes.empty()) {
            const ShapeSpec& picked = PickWeighted(_random, shapes);
            order.push_back(&picked);
            std::erase(shapes, &picked);
        }
        return order;
    }

    /// Fills the rest of the row (a depth-first search in random order): `left` middle segments of which
    /// at least `gapsLeft` have a gap, then a last one that may follow.
    bool PickMiddle(int left, int gapsLeft) {
        const ShapeSpec& before = *_row.back();
        if (--_rowSearchLeft < 0) return false;
        if (left == 0) {
            if (gapsLeft > 0) return false;
            const std::vector<const ShapeSpec*> lasts = Candidates(ShapeSpec::Place::LAST, before.lip, "");
            if (lasts.empty()) return false;
            _row.push_back(&PickWeighted(_random, lasts));
            return true;
        }
        if (gapsLeft > left) return false;
        for (const ShapeSpec* next :
             WeightedOrder(Candidates(ShapeSpec::Place::MIDDLE, before.lip, before.name))) {
            if (next->gapKind == "dive" && gapsLeft <= 0) continue;  // a lesson only where a gap is asked for
            _row.push_back(next);
            if (PickMiddle(left - 1, gapsLeft - (next->IsGap() ? 1 : 0))) return true;
            _row.pop_back();
        }
        return false;
    }

    Segment ShapeSegment(const ShapeSpec& shape, int index) {
        Segment seg;
        seg.shape = &shape;
        seg.name = shape.name;
        seg.name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(seg.name[0])));
        seg.name += std::to_string(index);
        if (shape.hasGap) {
            seg.steps.push_back({Round3(shape.gapWidth.At(D())), Round3(-shape.gapDrop.At(D()))});
        } else {
            seg.steps.push_back({0.0f, 0.0f});
        }
        float z = seg.steps.front()[0];
        float angle = shape.entry.At(D());
        for (const PieceSpec& piece : shape.pieces) {
            const float jitter =
                _library.jitter > 0.0f ? _random.Range(-_library.jitter, _library.jitter) : 0.0f;
            const float length = piece.length.At(D()) * (1.0f + jitter);
            const float end = piece.angle.At(D());
            const int n = std::max(1, static_cast<int>(std::ceil(length / _library.step - 1e-3f)));
            const float dz = length / static_cast<float>(n);
            if (piece.gate == "valley") seg.valleys.push_back(z + length * 0.5f);
            for (int i = 0; i < n; ++i) {
                const float mid =
                    angle + (end - angle) * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
                seg.steps.push_back({Round3(dz), Round3(dz * std::tan(mid * kDeg2Rad))});
            }
            z += length;
            angle = end;
        }
        return seg;
    }

    static void BuildCurve(Segment& seg) {
        seg.curve = SplineCurve(SplineCurve::Mode::CatmullRom);
        Vec3 p;
        for (size_t i = 0; i < seg.steps.size(); ++i) {
            p = p + Vec3{0.0f, seg.steps[i][1], seg.steps[i][0]};
            SplinePoint point;
            point.position = p;
            seg.curve.SetPoint(static_cast<int>(i), point);
        }
    }

    void ShapeRow() {
        _segments.clear();
        for (size_t i = 0; i < _row.size(); ++i)
            _segments.push_back(ShapeSegment(*_row[i], static_cast<int>(i) + 1));
        Segment final;
        final.name = "Final";
        const float half = _library.finalLength * 0.5f;
        final.steps = {{0.0f, 0.0f}, {half, 0.0f}, {half, 0.0f}};
        _segments.push_back(std::move(final));
        Vec3 origin;
        std::vector<CourseProfile::PlacedCurve> curves;
        for (Segment& seg : _segments) {
            BuildCurve(seg);
            seg.origin = origin;
            origin = origin + seg.curve.Point(seg.curve.Count() - 1).position;
            curves.push_back({&seg.curve, seg.origin});
        }
        _profile.SampleCurves(curves, _library.track.friction);
    }

    /// Every take-off between two segments has a good flight; the slowest one falls into any gap.
    std::string CheckJumps() {
        _jumps.clear();
        for (size_t k = 1; k + 1 < _segments.size(); ++k) {
            Jump jump;
            jump.crestZ = _segments[k].origin.z;
            Vec3 lip, direction;
            _flight.Lip(jump.crestZ, lip, direction);
            jump.slowest = kSlowestForward / std::max(direction.z, 0.1f);
            float runStart = -1.0f, bestStart = 0.0f, bestEnd = -1.0f;
            for (float speed = jump.slowest; speed <= BallModel::kFastestTakeOff + 0.5f; speed += 1.0f) {
                if (!_flight.TakeOff(jump.crestZ, speed).Lands(kGoodLanding)) {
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
            std::snprintf(where, sizeof where, "the take-off into %s at z %.0f", _segments[k].name.c_str(),
                          jump.crestZ);
            if (bestEnd - bestStart < kNarrowestWindow) return std::string(where) + " has no good flight";
            const float ungathered = UngatheredSpeed(k, jump.slowest);
            if (_segments[k].shape->gapKind == "dive") {
                const std::string problem = CheckDiveGap(jump, ungathered);
                if (!problem.empty()) return std::string(where) + problem;
            } else if (_segments[k].shape->hasGap && !FallsShort(jump, ungathered)) {
                char speed[48];
                std::snprintf(speed, sizeof speed, " (at %.0f m/s)", ungathered);
                return std::string(where) + " clears the gap without gathering speed" + speed;
            }
            if (_segments[k].shape->hasGap) jump.clears = SlowestClearing(jump);
            // The gates go on a flight a careful player takes: a little above the slowest good take-off.
            jump.fastest = bestEnd;
            jump.good = std::min(bestStart + kCarefulAbove, (bestStart + bestEnd) * 0.5f);
            _jumps.push_back(jump);
        }
        return "";
    }

    /// The speed a ball left alone has at the crest into segment k: the slowest take-off over the crest
    /// before, its landing, and the ride without diving from there.
    float UngatheredSpeed(size_t k, float slowest) const {
        const float crestZ = _segments[k].origin.z;
        if (k == 1)
            return std::max(slowest, _flight.Ride(_profile.StartZ(), 0.0f, crestZ, BallModel::Pedal::COAST));
        const Jump& before = _jumps[k - 2];
        const BallModel::Flight flight = _flight.TakeOff(before.crestZ, before.slowest);
        if (flight.fell || flight.z >= crestZ) return slowest;
        const float landed = flight.angle > kBadLanding ? 0.0f : _flight.SpeedAfterLanding(flight);
        return std::max(slowest, _flight.Ride(flight.z, landed, crestZ, BallModel::Pedal::COAST));
    }

    /// A ball that has not gathered speed (a little more than one left alone would have) drops into the
    /// gap.
    bool FallsShort(const Jump& jump, float ungathered) const {
        for (float speed = jump.slowest; speed <= ungathered * kUngatheredMargin; speed += 0.5f) {
            const BallModel::Flight flight = _flight.TakeOff(jump.crestZ, speed);
            if (!flight.fell || flight.struckRim) return false;
        }
        return true;
    }

    /// A gap that teaches diving: a ball left alone clears it, one that dives from the lip on falls in.
    std::string CheckDiveGap(const Jump& jump, float ungathered) const {
        if (_flight.TakeOff(jump.crestZ, ungathered).fell) return " drops a ball left alone into its gap";
        Vec3 lip, direction;
        _flight.Lip(jump.crestZ, lip, direction);
        if (!_flight.Predict(lip, direction * BallModel::kFastestTakeOff, _flight.diveAccel).fell)
            return " lets a ball that dives over it clear its gap";
        return "";
    }

    /// The slowest take-off from the jump's crest that does not fall into its gap.
    float SlowestClearing(const Jump& jump) const {
        for (float speed = jump.slowest; speed <= BallModel::kFastestTakeOff; speed += 0.5f)
            if (!_flight.TakeOff(jump.crestZ, speed).fell) return speed;
        return BallModel::kFastestTakeOff;
    }

    void PlaceGates() {
        std::vector<Gate> wanted;
        for (size_t k = 1; k + 1 < _segments.size(); ++k) {
            const ShapeSpec& shape = *_segments[k].shape;
            const Jump& jump = _jumps[k - 1];
            const BallModel::Flight good = _flight.TakeOff(jump.crestZ, jump.good);
            if (shape.airGate) {
                const Vec3 p = _flight.PointAt(jump.crestZ, jump.good, good.seconds * 0.5f);
                wanted.push_back({p.z, p.y - kGateCentre, Gate::Kind::AIR, ""});
            }
            const BallModel::Flight weak = _flight.TakeOff(jump.crestZ, jump.slowest);
            if (shape.weakGate && !weak.fell) {
                Vec3 lip, direction;
                _flight.Lip(jump.crestZ, lip, direction);
                const float seconds = (weak.z - lip.z) / (direction.z * jump.good);
                const float ground = _profile.HeightAt(weak.z);
                const bool overflown =
                    seconds < good.seconds && _flight.PointAt(jump.crestZ, jump.good, seconds).y >
                                                  ground + kGateHeight + 2.0f * _flight.radius;
                if (overflown) wanted.push_back({weak.z, ground, Gate::Kind::WEAK, ""});
            }
        }
        for (const Segment& seg : _segments)
            for (float z : seg.valleys) {
                const float at = seg.origin.z + z;
                wanted.push_back({at, _profile.HeightAt(at), Gate::Kind::VALLEY, ""});
            }
        // Gates keep their distance; the air gates have the first claim, then the weak ones.
        _gates.clear();
        for (const Gate::Kind kind : {Gate::Kind::AIR, Gate::Kind::WEAK, Gate::Kind::VALLEY})
            for (const Gate& g : wanted) {
                if (g.kind != kind) continue;
                const bool clear = std::none_of(_gates.begin(), _gates.end(), [&](const Gate& o) {
                    return std::abs(o.z - g.z) < kGateGap;
                });
                if (clear) _gates.push_back(g);
            }
        std::sort(_gates.begin(), _gates.end(), [](const Gate& a, const Gate& b) { return a.z < b.z; });
        LabelGates();
    }

    /// The labels from the herd a run can have at each gate, within what the camera frames whole.
    void LabelGates() {
        const std::vector<TakeOffPlace> places = TakeOffPlaces();
        std::vector<HerdBudget::Gate> gates;
        for (const Gate& g : _gates) {
            switch (g.kind) {
                case Gate::Kind::AIR:
                    gates.push_back({g.z, HerdBudget::Place::AIR, false});
                    break;
                case Gate::Kind::WEAK:
                    gates.push_back({g.z, HerdBudget::Place::WEAK, true});
                    break;
                case Gate::Kind::VALLEY:
                    gates.push_back({g.z, HerdBudget::Place::VALLEY, Overflown(g, places)});
                    break;
            }
        }
        _herd = HerdBudget(_library.largestHerd, D());
        const std::vector<std::string> labels = _herd.Label(gates, Bonuses(places), _random);
        for (size_t i = 0; i < _gates.size(); ++i) _gates[i].label = labels[i];
    }

    /// A place where the ball can leave the track: the rim of a gap, or the end of a bend where the track
    /// falls away more steeply.
    struct TakeOffPlace {
        float z;
        float steepest;  ///< the steepest climb (rise per unit) of the bend, along which a take-off leaves
    };

    std::vector<TakeOffPlace> TakeOffPlaces() const {
        std::vector<TakeOffPlace> places;
        const auto angle = [&](float z) { return std::atan(_profile.SlopeAt(z, kBendSpan)) * kRad2Deg; };
        bool bending = false;
        float steepest = -1e9f;
        for (float z = _profile.StartZ() + kBendSpan; z < _profile.EndZ() - kBendSpan; z += 1.0f) {
            const bool gapRim = _profile.GapAt(z + 1.0f) && !_profile.GapAt(z);
            const bool convex = !_profile.GapAt(z) && angle(z + kBendSpan) - angle(z - kBendSpan) < -kBend;
            if (!bending) steepest = -1e9f;
            if (convex || gapRim) steepest = std::max(steepest, _profile.SlopeAt(z - kBendSpan, kBendSpan));
            if (gapRim || (bending && !convex)) places.push_back({z, steepest});
            bending = convex && !gapRim;
        }
        return places;
    }

    /// Whether a flight from a place before the gate, landing well enough not to stop the ball, passes
    /// over it (so a run may miss it).
    bool Overflown(const Gate& g, const std::vector<TakeOffPlace>& places) const {
        BallModel model = _flight;
        model.gates = {{g.z, g.y + kGateCentre, kGateDepth * 0.5f + model.radius,
                        kGateHeight * 0.5f + model.radius, false}};
        for (const TakeOffPlace& place : places) {
            if (place.z >= g.z) break;
            Vec3 lip, direction;
            model.Lip(place.z, lip, direction);
            for (float speed = kSlowestForward / std::max(direction.z, 0.1f);
                 speed <= BallModel::kFastestTakeOff; speed += 1.0f) {
                const BallModel::Flight flight = model.TakeOff(place.z, speed);
                if (!flight.fell && flight.angle <= kBadLanding && flight.z > g.z &&
                    flight.negativeGates == 0)
                    return true;
            }
        }
        return false;
    }

    /// The places a boosted take-off may leave from (a climb steep enough that a ball leaving it rises
    /// faster than the boost asks), each with the most its bonus gate adds: "+" twice the run of good
    /// landings, and a run holds at most one landing per take-off place before.
    static std::vector<HerdBudget::Bonus> Bonuses(const std::vector<TakeOffPlace>& places) {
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

    /// A herd no run can grow larger than the camera frames whole.
    std::string CheckHerd() const {
        if (_herd.Highest() <= _library.largestHerd) return "";
        return "its gates let a run grow a herd of " + std::to_string(_herd.Highest()) + ", more than the " +
               std::to_string(_library.largestHerd) + " the camera frames whole";
    }

    static Json Position(float x, float y, float z) { return Json::array({Round3(x), Round3(y), Round3(z)}); }

    Json SegmentTemplate(const Segment& seg) const {
        const std::string path = _recipe.name + "/Course/Templates/" + seg.name;
        Json vectors = Json::array();
        for (const auto& s : seg.steps) vectors.push_back(Json::array({s[0], s[1]}));
        const TrackSpec& t = _library.track;
        Json segment = {
            {"name", seg.name},
            {"components",
             Json::array({{{"type", "SplinePath"},
                           {"generateTrack", true},
                           {"mode", "CatmullRom"},
                           {"trackWidth", t.width},
                           {"trackThickness", t.thickness},
                           {"samplesPerSegment", t.samplesPerSegment}},
                          {{"type", "MeshGeneration"}, {"splinePath", path}, {"vectors", vectors}},
                          {{"type", "MeshRenderer"}, {"color", TrackColor()}},
                          {{"type", "MeshCollider"}, {"friction", t.friction}}})}};
        TintTrack(segment["components"][0]);
        return segment;
    }

    /// Good and bad gates differ in shape as well as colour: a rounded green "+", a rounded blue "x", an
    /// angular red "-" or "/". A gate without a label draws one in play, on the "+" look.
    static const char* GateTemplate(const std::string& label) {
        const char op = label.empty() ? '+' : label[0];
        if (op == '-' || op == '/') return "templates/gate_negative.json";
        return op == 'x' ? "templates/gate_multiply.json" : "templates/gate.json";
    }

    Json GateObject(const Gate& g, int index) const {
        Json gate = {{"template", GateTemplate(g.label)},
                     {"name", "Gate" + std::to_string(index)},
                     {"position", Position(0.0f, g.y, g.z)}};
        if (!g.label.empty())
            gate["components"] =
                Json::array({{{"type", "MultiplierObject"}, {"setup", true}, {"multiplierValue", g.label}}});
        return gate;
    }

    static Json FailVolume(const std::string& name, float y, float z, float length, float height = 20.0f) {
        return {{"template", "templates/volume_fail.json"},
                {"name", name},
                {"position", Position(0.0f, y, z)},
                {"components",
                 Json::array(
                     {{{"type", "BoxCollider"},
                       {"size", Json::array({600.0f, Round3(height), Round3(length)})},
                       {"center", Json::array({0, 0, 0})}},
                      {{"type", "TriggerEvents"},
                       {"tag", "Player"},
                       {"onTriggerEntered",
                        Json::array({{{"target", "$other"}, {"component", "Player"}, {"call", "Die"}}})}}})}};
    }

    Json FailVolumes(float length) const {
        Json volumes = Json::array();
        float lowest = 1e9f;
        for (float z = _profile.StartZ(); z <= _profile.EndZ(); z += 1.0f)
            lowest = std::min(lowest, _profile.HeightAt(z));
        // Under the whole course and well beyond both ends, so no ball falls past it.
        volumes.push_back(
            FailVolume("FailVolume", lowest - kFailBelowCourse, length * 0.5f, length + kFailBeyondEnds));
        // Over each gap, up to just below the far rim: a ball that will not make the far side is out
        // as soon as it sinks below the rim, and one pressed against the rim's face cannot hang there.
        int n = 0;
        for (const CourseProfile::Gap& gap : _profile.Gaps()) {
            const float rim = std::min(_profile.HeightAt(gap.from), _profile.HeightAt(gap.to));
            const float top = rim - _flight.radius - kFailBelowRim;
            const float bottom = lowest - kFailBelowCourse;
            volumes.push_back(FailVolume("GapFailVolume" + std::to_string(++n), (top + bottom) * 0.5f,
                                         (gap.from + gap.to) * 0.5f, gap.to - gap.from + 1.0f, top - bottom));
        }
        return volumes;
    }

    /// Poles and flags beside the track before every gap, kWarningSeconds ahead of its lip for a ball as
    /// fast as the fastest good take-off, so a player sees the gap coming in time to gather speed.
    Json GapWarnings() const {
        Json warnings = Json::array();
        int n = 0;
        for (const Jump& jump : _jumps) {
            if (jump.clears <= 0.0f) continue;
            Vec3 lip, direction;
            _flight.Lip(jump.crestZ, lip, direction);
            const float z = lip.z - kWarningSeconds * jump.fastest * direction.z;
            warnings.push_back({{"template", "templates/gap_warning.json"},
                                {"name", "GapWarning" + std::to_string(++n)},
                                {"position", Position(0.0f, _profile.HeightAt(z), z)}});
        }
        return warnings;
    }

    /// A volume at the lip of every take-off over a gap that warns a ball too slow to clear it.
    Json TakeOffChecks() const {
        Json checks = Json::array();
        int n = 0;
        for (const Jump& jump : _jumps) {
            if (jump.clears <= 0.0f) continue;
            Vec3 lip, direction;
            _flight.Lip(jump.crestZ, lip, direction);
            checks.push_back(
                {{"name", "TakeOffCheck" + std::to_string(++n)},
                 {"position", Position(0.0f, lip.y, lip.z - kCheckDepth * 0.5f)},
                 {"components",
                  Json::array({{{"type", "BoxCollider"},
                                {"isTrigger", true},
                                {"size", Json::array({40, kCheckHeight, kCheckDepth})},
                                {"center", Json::array({0, kCheckHeight * 0.5f - 2.0f, 0})}},
                               {{"type", "TakeOffCheck"}, {"clearSpeed", Round3(jump.clears)}}})}});
        }
        return checks;
    }

    Json PlayerObject() const {
        const std::string p = _recipe.name + "/Player";
        const auto effect = [](const char* name, Json fields) {
            Json component = {{"type", "ParticleEffect"}};
            for (auto& [k, v] : fields.items()) component[k] = v;
            Json object = {{"name", name}};
            if (std::string(name) == "Dust") object["position"] = Json::array({0, -0.8, 0});
            object["components"] = Json::array({component});
            return object;
        };
        return {{"template", "templates/player.json"},
                {"name", "Player"},
                {"position", Json::array({0, 2.0, 0.0})},
                {"components", Json::array({{{"type", "PlayerInputController"},
                                             {"multiplierTemplate", "templates/gate.json"},
                                             {"dustParticle", p + "/Dust"},
                                             {"perfectTrail", p + "/Trail"},
                                             {"perfectExplosion", p + "/Explosion"}}})},
                {"children", Json::array({effect("Dust", {{"burst", 0},
                                                          {"rate", 30},
                                                          {"looping", true},
                                                          {"lifetime", 0.6},
                                                          {"speed", 3},
                                                          {"spread", 0.8},
                                                          {"gravity", 2},
                                                          {"size", 0.4},
                                                          {"color", "#ffffff"},
                                                          {"endColor", Json::array({1, 1, 1, 0})}}),
                                          effect("Trail", {{"burst", 0},
                                                           {"rate", 60},
                                                           {"looping", true},
                                                           {"lifetime", 0.8},
                                                           {"speed", 1},
                                                           {"spread", 1},
                                                           {"gravity", 0},
                                                           {"size", 0.5},
                                                           {"color", "#ffd23f"}}),
                                          effect("Explosion", {{"burst", 40},
                                                               {"lifetime", 0.8},
                                                               {"speed", 10},
                                                               {"spread", 1},
                                                               {"gravity", 5},
                                                               {"size", 0.5},
                                                               {"color", "#ff7f1a"}})})}};
    }

    /// The scenery set beside the track, on the snow fields either side of the walls: each kind tried
    /// every `spacing` metres on each side, at a distance drawn from its band, kept by a chance that
    /// halves every `thinning` metres farther out; nowhere over a gap or off the course's ends. Drawn from
    /// its own random sequence, so the course is the same with any set or none.
    Json SceneryObject() const {
        RandomService random(_recipe.seed ^ kScenerySeed);
        const TrackLook look;
        const float half = _library.track.width * 0.5f;
        const float wall = half + look.bankWidth;
        Json kinds = Json::array();
        for (const SceneryKind& kind : SceneryKinds()) {
            Json placements = Json::array();
            for (float z = _profile.StartZ(); z <= _profile.EndZ(); z += kind.spacing) {
                for (const float side : {-1.0f, 1.0f}) {
                    const float out = random.Range(kind.near, kind.far);
                    const float keep =
                        kind.thinning > 0.0f ? std::exp2(-(out - kind.near) / kind.thinning) : 1.0f;
                    const float draw = random.Range(0.0f, 1.0f), yaw = random.Range(0.0f, 360.0f);
                    const float scale = random.Range(kind.smallest, kind.largest);
                    const float at = z + random.Range(-0.4f, 0.4f) * kind.spacing;
                    const float x = side * (wall + out);
                    if (draw >= kind.chance * keep || _profile.GapAt(at) || at < _profile.StartZ() ||
                        at > _profile.EndZ() || InCameraCorridor(kind, x, scale))
                        continue;
                    const float y = _profile.HeightAt(at) + look.GroundAt(half, x) - kScenerySink;
                    // Quarters of a metre and eighths of a size are exact in binary: short numbers.
                    for (const float v : {x, y, at}) placements.push_back(std::round(v * 4.0f) / 4.0f);
                    placements.push_back(std::round(yaw));
                    placements.push_back(std::round(scale * 8.0f) / 8.0f);
                }
            }
            kinds.push_back({{"name", kind.name},
                             {"components", Json::array({{{"type", "SceneryPlacements"},
                                                          {"scenery", kind.scenery},
                                                          {"placements", placements}}})}});
        }
        return {{"name", "Scenery"}, {"children", kinds}};
    }

    // The level's theme.

    const std::vector<SceneryKind>& SceneryKinds() const {
        return _theme && !_theme->scenery.empty() ? _theme->scenery : _library.scenery;
    }

    std::string TrackColor() const { return _theme ? _theme->trackColor : _library.track.color; }

    /// The theme's tints of the drawn track's walls and fields, on a segment's SplinePath.
    void TintTrack(Json& splinePath) const {
        if (_theme && !_theme->bankTint.empty()) splinePath["bankTint"] = _theme->bankTint;
        if (_theme && !_theme->fieldTint.empty()) splinePath["fieldTint"] = _theme->fieldTint;
    }

    /// Whether a copy of a tall kind would reach into the band the camera sees the herd through.
    bool InCameraCorridor(const SceneryKind& kind, float x, float scale) const {
        if (!kind.tall || x * _corridor.side <= 0.0f) return false;
        return std::abs(x) - kind.radius * scale < _corridor.clear;
    }

    /// The camera follows the player; with a theme, the rig's Atmosphere carries the theme's light and air,
    /// so the level's own atmosphere is the theme's.
    Json CameraRigComponents() const {
        const std::string& level = _recipe.name;
        Json components = Json::array(
            {{{"type", "CameraFollow"}, {"santa", level + "/Player"}, {"deadFollow", level + "/Player"}}});
        if (!_theme) return components;
        Json atmosphere = {{"type", "Atmosphere"}};
        const Json fields = Json::parse(_theme->atmosphere);
        for (const auto& [field, value] : fields.items()) atmosphere[field] = value;
        components.push_back(atmosphere);
        return components;
    }

    /// Names the theme and its music in the scene, where the game takes them from.
    Json ThemeObject() const {
        return {{"name", "Theme"},
                {"components", Json::array({{{"type", "LevelTheme"},
                                             {"theme", _theme->name},
                                             {"music", _theme->music},
                                             {"musicLayer", _theme->musicLayer}}})}};
    }

    GeneratedLevel Assemble() {
        const std::string& level = _recipe.name;
        GeneratedLevel out;
        Json templates = Json::array();
        Json templatePaths = Json::array();
        for (const Segment& seg : _segments) {
            templates.push_back(SegmentTemplate(seg));
            const std::string path = level + "/Course/Templates/" + seg.name;
            out.commands.push_back({path, "Setup"});
            if (seg.shape) {
                templatePaths.push_back(path);
                out.shapes.push_back(seg.shape->name);
                out.gaps += seg.shape->hasGap ? 1 : 0;
            }
        }
        out.commands.push_back({level + "/Course", "PlaceTemplates"});
        Json gates = Json::array();
        for (size_t i = 0; i < _gates.size(); ++i)
            gates.push_back(GateObject(_gates[i], static_cast<int>(i) + 1));
        out.gates = static_cast<int>(_gates.size());
        out.mostHerd = _herd.Highest();
        out.carefulHerd = _herd.Careful();
        const Segment& final = _segments.back();
        out.length = final.origin.z + _library.finalLength;

        Json children = Json::array();
        children.push_back(
            {{"name", "Course"},
             {"components", Json::array({{{"type", "CreateEnvironment"},
                                          {"templates", templatePaths},
                                          {"finalTemplate", level + "/Course/Templates/Final"},
                                          {"quantity", static_cast<int>(templatePaths.size())}}})},
             {"children",
              Json::array({{{"name", "Templates"}, {"active", false}, {"children", templates}}})}});
        children.push_back({{"name", "Gates"}, {"children", gates}});
        if (!SceneryKinds().empty()) children.push_back(SceneryObject());
        if (_theme) children.push_back(ThemeObject());
        for (const Json& volume : FailVolumes(out.length)) children.push_back(volume);
        for (const Json& check : TakeOffChecks()) children.push_back(check);
        for (const Json& warning : GapWarnings()) children.push_back(warning);
        // The multiplier steps run along the course (the row's local x turned onto world z) on the
        // run-out. The finish volume stands on the first step, as high as the steps catch a ball, and a
        // level carries both because each does a part of the finish the other does not:
        // - the volume (FinishTrigger) is what wins a shipped level: the ball enters it in the same
        //   physics step as the first step's volume, and its hook runs first, so PlaytimeController's
        //   Victory stores the level there; it also marks the end of the course for the progress bar;
        // - the step (EndLevelStep, through GameManager) then finds the level won, so it stores nothing
        //   again, but it turns the player VICTORY (the camera's victory framing) and flashes.
        // Whichever hook ran first, the level is stored once: the controller wins once.
        // VictoryTrigger, which only sets the player's state, is not placed.
        const float finishZ = final.origin.z + kFinishAhead;
        children.push_back({{"template", "templates/finish_line.json"},
                            {"name", "FinishArea"},
                            {"position", Position(0.0f, final.origin.y + 0.3f, finishZ)},
                            {"rotation", Json::array({0, -90, 0})},
                            {"scale", Json::array({3, 3, 3})}});
        children.push_back(
            {{"template", "templates/volume_finish.json"},
             {"name", "FinishVolume"},
             {"position", Position(0.0f, final.origin.y, finishZ + kFirstStepAhead)},
             {"components", Json::array({{{"type", "BoxCollider"},
                                          {"isTrigger", true},
                                          {"size", Json::array({40, kFinishHeight, 2})},
                                          {"center", Json::array({0, kFinishHeight * 0.5f, 0})}}})}});
        children.push_back(PlayerObject());
        children.push_back({{"name", "PlayerController"},
                            {"components", Json::array({{{"type", "PlayerController"},
                                                         {"currentPlayer", level + "/Player"}}})}});
        children.push_back({{"template", "templates/camera_rig.json"},
                            {"name", "CameraRig"},
                            {"position", Json::array({0, 12, -22})},
                            {"components", CameraRigComponents()}});
        const Json scene = {{"objects", Json::array({{{"name", level}, {"children", children}}})}};
        out.skeleton = scene.dump(2) + "\n";
        return out;
    }

    const SegmentLibrary& _library;
    const LevelRecipe& _recipe;
    RandomService _random;
    CourseProfile _profile;
    BallModel _flight;
    std::vector<const ShapeSpec*> _row;
    int _rowSearchLeft = 0;  ///< rows the search may still try, so a library that fits no row fails fast
    std::vector<Segment> _segments;
    std::vector<Jump> _jumps;
    std::vector<Gate> _gates;
    HerdBudget _herd{0, 0.0f};
    const ThemeSpec* _theme = nullptr;
    CameraCorridor _corridor;
};

}  // namespace

GeneratedLevel CourseGenerator::Generate(const LevelRecipe& recipe) const {
    if (recipe.name.empty()) throw std::runtime_error("a generated level needs a name");
    if (!(recipe.difficulty >= 0.0f && recipe.difficulty <= 1.0f))
        throw std::runtime_error(recipe.name + ": difficulty must lie in [0, 1]");
    const ThemeSpec* theme = nullptr;
    if (!recipe.theme.empty()) {
        theme = _themes ? _themes->Find(recipe.theme) : nullptr;
        if (!theme)
            throw std::runtime_error(
                recipe.name + ": field \"theme\" names \"" + recipe.theme + "\", which " +
                (_themes ? _themes->file + " does not define (it has " + _themes->Names() + ")"
                         : std::string("no level themes were given for")));
    }
    Builder builder(_library, recipe);
    builder.Dress(theme, _themes ? _themes->corridor : CameraCorridor{});
    return builder.Build();
}

AuthorResult CourseGenerator::Write(const std::filesystem::path& contentDir, const std::string& sceneFile,
                                    const GeneratedLevel& level) {
    namespace fs = std::filesystem;
    const fs::path target =
        fs::absolute(fs::path(sceneFile).is_absolute() ? fs::path(sceneFile) : contentDir / sceneFile);
    // The commands run on a skeleton beside the scene, which replaces the scene only when they all succeed.
    const fs::path skeleton = target.parent_path() / ("." + target.filename().string() + ".skeleton");
    // Only a regular file or nothing is replaced: a link, a device or a fifo there is left as it is.
    std::error_code ec;
    const fs::file_type there = fs::symlink_status(target, ec).type();
    if (there != fs::file_type::not_found && there != fs::file_type::regular)
        return {2, target.string() + ": is not a regular file; it is left as it is"};
    try {
        TextFile::WriteAtomically(skeleton, level.skeleton);
    } catch (const std::exception& e) {
        return {2, e.what()};
    }
    AuthorResult result = SceneAuthor::RunAll(contentDir, skeleton.string(), level.commands);
    if (result.exitCode == 0) {
        try {
            TextFile::WriteAtomically(target, TextFile::ReadText(skeleton, ContentLimits::kMaxFileBytes));
            result.message = "wrote " + target.string();
        } catch (const std::exception& e) {
            result = {2, e.what()};
        }
    }
    fs::remove(skeleton, ec);
    return result;
}

}  // namespace sleigh

/*
 * Turns the level's track splines into a table of heights at even steps of z and answers height,
 * slope and crest questions from it. Refresh finds the splines and hands them to SampleTracks,
 * which fills the table. The look-ups read that table alone, so it has to be filled first:
 * NextCrest asks SlopeAt, which asks HeightAt.
 */
#include "app/CourseProfile.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/MeshCollider.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {
namespace {

constexpr int kSamplesPerSegment = 16;
constexpr float kCrestStep = 1.0f;  ///< metres between two looks while searching a crest
constexpr float kGridStep = 0.25f;  ///< metres of z between two stored heights

}  // namespace

void CourseProfile::Refresh(Engine& engine, ObjectIdentity level) {
    if (_sampled && level == _level) return;
    _level = level;
    _sampled = true;
    _paths.clear();
    engine.FindAll(_paths, false);
    SampleTracks(_paths);
}

void CourseProfile::SampleTracks(const std::vector<SplinePath*>& paths) {
    _points.clear();
    _heights.clear();
    _friction = 0.0f;
    bool frictionRead = false;
    for (const SplinePath* p : paths) {
        if (!p->generateTrack || p->PointCount() < 2) continue;
        if (const auto* collider = p->GetComponent<MeshCollider>(); collider && !frictionRead) {
            _friction = collider->friction;
            frictionRead = true;
        }
        const SplineCurve curve = p->Curve();  // built once: the path builds it anew for every evaluation
        const int steps = (p->PointCount() - 1) * kSamplesPerSegment;
        for (int i = 0; i <= steps; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(kSamplesPerSegment);
            const Vec3 w = p->Node().TransformPoint(curve.Evaluate(u));
            _points.push_back({w.z, w.y});
        }
    }
    if (_points.empty()) return;
    // The splines may come in any order, while the walk below only moves forward, so the points
    // must be in order of z.
    std::sort(_points.begin(), _points.end(), [](const Sample& a, const Sample& b) { return a.z < b.z; });
    _startZ = _points.front().z;
    _endZ = _points.back().z;
    // The two extra entries make the table reach the end: 10.1 m gives 40 + 2 = 42 entries, the
    // last of which would lie at 10.25 and is held back to 10.1.
    const int count = static_cast<int>((_endZ - _startZ) / kGridStep) + 2;
    _heights.reserve(static_cast<size_t>(count));
    size_t next = 1;
    for (int i = 0; i < count; ++i) {
        const float z = std::min(_startZ + static_cast<float>(i) * kGridStep, _endZ);
        while (next + 1 < _points.size() && _points[next].z < z) ++next;
        const Sample& a = _points[next - 1];
        const Sample& b = _points[std::min(next, _points.size() - 1)];
        const float span = b.z - a.z;
        // Two points at the same z would divide by zero, so the later one's height is taken.
        // Across a gap between tracks the height runs in a straight line.
        _heights.push_back(span > 1e-6f ? a.y + (b.y - a.y) * std::clamp((z - a.z) / span, 0.0f, 1.0f) : b.y);
    }
}

float CourseProfile::HeightAt(float z) const {
    if (_heights.empty()) return 0.0f;
    const size_t last = _heights.size() - 1;
    const float at = std::clamp((z - _startZ) / kGridStep, 0.0f, static_cast<float>(last));
    // Kept one short of the last entry so that i + 1 exists. With _startZ 0, z = 1.1 gives at =
    // 4.4: entry 4 plus 0.4 of the step to entry 5.
    const size_t i = std::min(static_cast<size_t>(at), last > 0 ? last - 1 : 0);
    if (i == last) return _heights[i];
    return _heights[i] + (_heights[i + 1] - _heights[i]) * (at - static_cast<float>(i));
}

float CourseProfile::SlopeAt(float z, float span) const {
    return (HeightAt(z + span * 0.5f) - HeightAt(z - span * 0.5f)) / span;
}

bool CourseProfile::NextCrest(float z, float range, float& crestZ, float climb) const {
    bool climbing = false;
    const float end = std::min(z + range, EndZ());
    for (float at = z; at < end; at += kCrestStep) {
        const float slope = SlopeAt(at, 2.0f * kCrestStep);
        // A nearly flat top keeps the climb in mind: slopes 0.2, 0.03, -0.1 put the crest at the
        // third look. A descent with no climb before it is passed over.
        if (slope > climb) {
            climbing = true;
        } else if (climbing && slope < 0.0f) {
            crestZ = at;
            return true;
        }
    }
    return false;
}

}  // namespace sleigh

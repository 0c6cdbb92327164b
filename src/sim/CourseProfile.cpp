#include "sim/CourseProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/MeshCollider.h"
#include "platform/spline/SplineCurve.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {
namespace {

constexpr int kSamplesPerSegment = 16;
constexpr float kCrestStep = 1.0f;    ///< metres between two looks while searching a crest
constexpr float kSmallestGap = 0.5f;  ///< tracks closer than this along z meet

}  // namespace

void CourseProfile::Refresh(Engine& engine, ObjectIdentity level) {
    if (_sampled && level == _level) return;
    _level = level;
    _sampled = true;
    _paths.clear();
    engine.FindAll(_paths, false);
    SampleTracks(_paths);
}

void CourseProfile::Clear() {
    _points.clear();
    _heights.clear();
    _steepest = 0.0f;
    _stretches.clear();
    _spans.clear();
    _gaps.clear();
    _friction = 0.0f;
}

void CourseProfile::SampleTracks(const std::vector<SplinePath*>& paths) {
    Clear();
    bool frictionRead = false;
    for (const SplinePath* p : paths) {
        if (!p->generateTrack || p->PointCount() < 2) continue;
        if (const auto* collider = p->GetComponent<MeshCollider>(); collider && !frictionRead) {
            _friction = collider->friction;
            frictionRead = true;
        }
        const SplineCurve curve = p->Curve();  // built once: the path builds it anew for every evaluation
        const int steps = (p->PointCount() - 1) * kSamplesPerSegment;
        _track.clear();
        for (int i = 0; i <= steps; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(kSamplesPerSegment);
            const Vec3 w = p->Node().TransformPoint(curve.Evaluate(u));
            _track.push_back({w.z, w.y});
        }
        AddTrack(_track);
    }
    Build();
}

void CourseProfile::SampleCurves(const std::vector<PlacedCurve>& curves, float friction) {
    Clear();
    _friction = friction;
    for (const PlacedCurve& placed : curves) {
        if (!placed.curve || placed.curve->Count() < 2) continue;
        const int steps = (placed.curve->Count() - 1) * kSamplesPerSegment;
        _track.clear();
        for (int i = 0; i <= steps; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(kSamplesPerSegment);
            const Vec3 w = placed.origin + placed.curve->Evaluate(u);
            _track.push_back({w.z, w.y});
        }
        AddTrack(_track);
    }
    Build();
}

void CourseProfile::AddTrack(const std::vector<Sample>& samples) {
    float from = samples.front().z;
    float to = from;
    for (const Sample& s : samples) {
        from = std::min(from, s.z);
        to = std::max(to, s.z);
        _points.push_back(s);
    }
    _spans.push_back({from, to});
}

void CourseProfile::Build() {
    if (_points.empty()) return;
    std::sort(_points.begin(), _points.end(), [](const Sample& a, const Sample& b) { return a.z < b.z; });
    std::sort(_spans.begin(), _spans.end(), [](const Gap& a, const Gap& b) { return a.from < b.from; });
    float reach = _spans.front().to;
    for (const Gap& span : _spans) {
        if (span.from > reach + kSmallestGap) _gaps.push_back({reach, span.from});
        reach = std::max(reach, span.to);
    }
    _startZ = _points.front().z;
    _endZ = _points.back().z;
    const int count = static_cast<int>((_endZ - _startZ) / kGridStep) + 2;
    _heights.reserve(static_cast<size_t>(count));
    size_t next = 1;
    for (int i = 0; i < count; ++i) {
        const float z = std::min(_startZ + static_cast<float>(i) * kGridStep, _endZ);
        while (next + 1 < _points.size() && _points[next].z < z) ++next;
        const Sample& a = _points[next - 1];
        const Sample& b = _points[std::min(next, _points.size() - 1)];
        const float span = b.z - a.z;
        _heights.push_back(span > 1e-6f ? a.y + (b.y - a.y) * std::clamp((z - a.z) / span, 0.0f, 1.0f) : b.y);
    }
    for (size_t i = 1; i < _heights.size(); ++i)
        _steepest = std::max(_steepest, std::abs(_heights[i] - _heights[i - 1]) / kGridStep);
    BuildStretches();
}

void CourseProfile::BuildStretches() {
    // Between two stored heights the crest search's slope (the heights a look ahead and a look behind)
    // runs straight from its value at one to its value at the other, as the track's heights do.
    const int lookCells = static_cast<int>(kCrestStep / kGridStep);
    const int last = static_cast<int>(_heights.size()) - 1;
    const auto slopeAt = [&](int i) {
        return (_heights[std::clamp(i + lookCells, 0, last)] - _heights[std::clamp(i - lookCells, 0, last)]) /
               (2.0f * kCrestStep);
    };
    float highestGround = 0.0f;
    for (const float h : _heights) highestGround = std::max(highestGround, std::abs(h));
    // Rounding moves a look by a fraction of a millimetre and a height by a few of its last digits.
    const float slopeMargin = 0.01f + 0.01f * _steepest + 1e-5f * highestGround;
    const int count = (last + kStretchCells) / kStretchCells;
    _stretches.reserve(static_cast<size_t>(count));
    for (int b = 0; b < count; ++b) {
        // Two heights more on either side: a z rounded into the next cell, and the height after that cell.
        const int from = std::max(b * kStretchCells - 2, 0);
        // The last stretch reaches to the end: past it a height is the last one.
        const int to = b + 1 < count ? std::min((b + 1) * kStretchCells + 2, last) : last;
        float top = _heights[static_cast<size_t>(from)];
        SlopeRange slopes{slopeAt(from), slopeAt(from)};
        for (int i = from; i <= to; ++i) {
            top = std::max(top, _heights[static_cast<size_t>(i)]);
            slopes.lowest = std::min(slopes.lowest, slopeAt(i));
            slopes.highest = std::max(slopes.highest, slopeAt(i));
        }
        _stretches.push_back({top + 1e-3f + std::abs(top) * 1e-5f,
                              {slopes.lowest - slopeMargin, slopes.highest + slopeMargin}});
    }
}

const CourseProfile::Gap* CourseProfile::GapAt(float z) const {
    for (const Gap& gap : _gaps)
        if (z > gap.from && z < gap.to) return &gap;
    return nullptr;
}

const CourseProfile::Gap* CourseProfile::NextGap(float z) const {
    for (const Gap& gap : _gaps)
        if (gap.from >= z) return &gap;
    return nullptr;
}

bool CourseProfile::NextCrest(float z, float range, float& crestZ, float climb) const {
    bool climbing = false;
    const float end = std::min(z + range, EndZ());
    const Gap* gap = NextGap(z);
    const auto atRim = [gap](float at) { return gap && at + kCrestStep > gap->from; };
    // The slope at each look spans a look on either side: the near height of a look is nearly always
    // the far height of the look two before, so the last two are kept to be taken again.
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();  // equals no z
    float farZ[2] = {kNone, kNone}, farHeight[2] = {0.0f, 0.0f};
    int slot = 0;
    // Where the slopes of a stretch cannot start a climb (or, climbing, cannot turn down), its looks
    // are passed by unread.
    SlopeRange slopes{};
    float slopesUntil = z;
    float at = z;
    while (at < end) {
        if (atRim(at)) {
            // The track ends at the rim: the ball leaves there whatever the far side does.
            crestZ = gap->from;
            return gap->from < end;
        }
        if (!(at < slopesUntil)) slopes = CrestSlopesFrom(at, slopesUntil);
        if (climbing ? slopes.lowest >= 0.0f : slopes.highest <= climb) {
            // Only the rim and the end of the search can stop it within the stretch.
            const float until = std::min(slopesUntil, end);
            do {
                at += kCrestStep;
            } while (at < until && !atRim(at));
            continue;
        }
        // As SlopeAt(at, 2 × kCrestStep) reads it.
        const float nearZ = at - kCrestStep;
        const float near = farZ[0] == nearZ   ? farHeight[0]
                           : farZ[1] == nearZ ? farHeight[1]
                                              : HeightAt(nearZ);
        farZ[slot] = at + kCrestStep;
        farHeight[slot] = HeightAt(farZ[slot]);
        const float slope = (farHeight[slot] - near) / (2.0f * kCrestStep);
        slot ^= 1;
        if (slope > climb) {
            climbing = true;
        } else if (climbing && slope < 0.0f) {
            crestZ = at;
            return true;
        }
        at += kCrestStep;
    }
    return false;
}

bool CourseProfile::InSight(Vec3 eye, Vec3 target) const {
    if (Empty()) return true;
    const float dz = target.z - eye.z;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(dz) / kSightStep)));
    for (int i = 1; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float z = eye.z + dz * t;
        if (z < StartZ() || z > EndZ() || GapAt(z)) continue;
        if (eye.y + (target.y - eye.y) * t < HeightAt(z)) return false;
    }
    return true;
}

}  // namespace sleigh

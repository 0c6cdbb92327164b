#include "ui/TutorialCourse.h"

#include <algorithm>
#include <limits>

#include "platform/core/SceneNode.h"
#include "platform/spline/SplineCurve.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {
namespace {

constexpr int kSamplesPerSegment = 8;
constexpr float kStep = 0.5f;         ///< metres of z between two looks along the course
constexpr float kLook = 1.0f;         ///< a slope is read over this far behind and ahead
constexpr float kSmallestGap = 0.5f;  ///< tracks closer than this along z meet
constexpr float kNowhere = std::numeric_limits<float>::infinity();

}  // namespace

void TutorialCourse::Read(const std::vector<SplinePath*>& paths, float fromZ, const Shape& shape) {
    std::vector<std::vector<Sample>> tracks;
    for (const SplinePath* path : paths) {
        if (!path->generateTrack || path->PointCount() < 2) continue;
        const SplineCurve curve = path->Curve();
        const int steps = (path->PointCount() - 1) * kSamplesPerSegment;
        std::vector<Sample>& track = tracks.emplace_back();
        for (int i = 0; i <= steps; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(kSamplesPerSegment);
            const Vec3 w = path->Node().TransformPoint(curve.Evaluate(u));
            track.push_back({w.z, w.y});
        }
    }
    Find(tracks, fromZ, shape);
}

void TutorialCourse::Find(const std::vector<std::vector<Sample>>& tracks, float fromZ, const Shape& shape) {
    _points.clear();
    _spans.clear();
    for (const std::vector<Sample>& track : tracks) {
        if (track.size() < 2) continue;
        Span span{kNowhere, -kNowhere};
        for (const Sample& s : track) {
            _points.push_back(s);
            span.from = std::min(span.from, s.z);
            span.to = std::max(span.to, s.z);
        }
        _spans.push_back(span);
    }
    std::sort(_points.begin(), _points.end(), [](const Sample& a, const Sample& b) { return a.z < b.z; });
    std::sort(_spans.begin(), _spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    Search(fromZ, shape);
}

float TutorialCourse::HeightAt(float z) const {
    if (z <= _points.front().z) return _points.front().y;
    if (z >= _points.back().z) return _points.back().y;
    const auto after = std::upper_bound(_points.begin(), _points.end(), z,
                                        [](float at, const Sample& s) { return at < s.z; });
    const Sample& b = *after;
    const Sample& a = *(after - 1);
    const float span = b.z - a.z;
    return span > 1e-6f ? a.y + (b.y - a.y) * (z - a.z) / span : b.y;
}

float TutorialCourse::SlopeAt(float z) const {
    return (HeightAt(z + kLook) - HeightAt(z - kLook)) / (2.0f * kLook);
}

float TutorialCourse::NextRim(float z) const {
    float reach = _spans.front().to;
    for (const Span& span : _spans) {
        if (span.from > reach + kSmallestGap && reach >= z) return reach;
        reach = std::max(reach, span.to);
    }
    return kNowhere;
}

void TutorialCourse::Search(float fromZ, const Shape& shape) {
    _hasPress = _hasRelease = false;
    if (_points.empty()) return;
    const float start = std::max(fromZ, _points.front().z);
    const float end = _points.back().z;
    // The first fall steep enough to dive on; over a gap the ball flies, so the search goes on past it.
    float steep = start;
    float rim = NextRim(start);
    while (steep < end) {
        if (steep + kLook >= rim) {
            const auto far =
                std::find_if(_spans.begin(), _spans.end(), [rim](const Span& s) { return s.from > rim; });
            if (far == _spans.end()) return;
            steep = far->from + kLook;
            rim = NextRim(steep);
            continue;
        }
        if (SlopeAt(steep) < -shape.downSlope) break;
        steep += kStep;
    }
    if (!(steep < end)) return;
    // Its top: back up the fall to level ground, or to where the ball starts or lands.
    const auto onTrack = [this](float z) {
        return std::any_of(_spans.begin(), _spans.end(),
                           [z](const Span& s) { return z >= s.from && z <= s.to; });
    };
    float top = steep;
    while (top - kStep >= start && onTrack(top - kStep) && SlopeAt(top - kStep) < -shape.flatSlope)
        top -= kStep;
    // Its foot: down the fall to level ground, or to the rim of a gap.
    float foot = steep;
    while (foot + kStep < std::min(end, rim) && SlopeAt(foot + kStep) < -shape.flatSlope) foot += kStep;
    _pressZ = top;
    _footZ = std::min(foot, rim);
    _hasPress = true;
    // The first crest after the foot: a climb that turns down, or the rim where the track ends.
    bool climbing = false;
    for (float z = _footZ; z < end; z += kStep) {
        if (z >= rim) {
            _releaseZ = rim;
            _hasRelease = true;
            return;
        }
        const float slope = SlopeAt(z);
        if (slope > shape.climb) {
            climbing = true;
        } else if (climbing && slope < 0.0f) {
            _releaseZ = z;
            _hasRelease = true;
            return;
        }
    }
}

}  // namespace sleigh

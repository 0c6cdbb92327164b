#include "herd/PositionTracking.h"

#include <algorithm>
#include <string>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneNode.h"

namespace sleigh {

void PositionTracking::FirstFrame() {
    positions.reserve(static_cast<size_t>(std::max(count, 0)) + 1);
    const Vec3 here = Node().Position();
    for (int i = 0; i < count; ++i) positions.push_back(here);
}

void PositionTracking::EveryFrame() {
    if (!positions.empty() && static_cast<long>(positions.size()) > count) positions.erase(positions.begin());
    positions.push_back(Node().Position());
}

Vec3 PositionTracking::PointOnSegment(size_t newer, float along) const {
    const Vec3 from = positions[newer];
    const Vec3 toward = (positions[newer - 1] - from).Normalized();
    return from + toward * along;
}

std::optional<Vec3> PositionTracking::FindDesiredPosition(float d) const {
    if (positions.empty()) return Vec3::Zero();
    float acc = 0.0f;
    for (size_t k = positions.size() - 1; k >= 1; --k) {
        const float seg = Vec3::Distance(positions[k], positions[k - 1]);
        if (acc + seg > d) return PointOnSegment(k, d - acc);
        acc = acc + seg;
    }
    return std::nullopt;
}

Vec3 PositionTracking::DesiredPosition(float d) const {
    if (const auto point = FindDesiredPosition(d)) return *point;
    throw IndexOutOfRange("the trail of " + Owner().Path() + " is not longer than " + std::to_string(d));
}

void PositionTracking::PrepareLookups() {
    const size_t n = positions.size();
    _arcAfter.resize(n > 1 ? n - 1 : 0);
    _directions.resize(_arcAfter.size());
    _facings.assign(_arcAfter.size(), Quat{0.0f, 0.0f, 0.0f, 0.0f});
    float acc = 0.0f;
    for (size_t s = 0; s + 1 < n; ++s) {
        const size_t k = n - 1 - s;
        acc = acc + Vec3::Distance(positions[k], positions[k - 1]);
        _arcAfter[s] = acc;
        _directions[s] = (positions[k - 1] - positions[k]).Normalized();
    }
}

std::optional<Vec3> PositionTracking::FindPrepared(float d) const {
    const std::optional<TrailPoint> point = FindPreparedPoint(d);
    if (!point) return std::nullopt;
    return point->position;
}

std::optional<TrailPoint> PositionTracking::FindPreparedPoint(float d) const {
    if (positions.empty()) return TrailPoint{Vec3::Zero(), TrailPoint::kNoSegment};
    if (_arcAfter.size() + 1 != positions.size()) {  // trail changed since
        const std::optional<Vec3> point = FindDesiredPosition(d);
        if (!point) return std::nullopt;
        return TrailPoint{*point, TrailPoint::kNoSegment};
    }
    // The walk stops at the first segment whose far end lies beyond d; arc lengths only grow.
    const auto it = std::upper_bound(_arcAfter.begin(), _arcAfter.end(), d);
    if (it == _arcAfter.end()) return std::nullopt;
    const size_t s = static_cast<size_t>(it - _arcAfter.begin());
    const float before = s == 0 ? 0.0f : _arcAfter[s - 1];
    return TrailPoint{positions[positions.size() - 1 - s] + _directions[s] * (d - before), s};
}

Quat PositionTracking::FacingBetween(const TrailPoint& ahead, const TrailPoint& behind) const {
    const size_t s = ahead.segment;
    if (s == TrailPoint::kNoSegment || s != behind.segment || s >= _facings.size())
        return Quat::LookRotation(ahead.position - behind.position, Vec3::Up());
    Quat& facing = _facings[s];
    if (facing.w == 0.0f && facing.x == 0.0f && facing.y == 0.0f && facing.z == 0.0f)
        facing = Quat::LookRotation(-_directions[s], Vec3::Up());
    return facing;
}

void PositionTracking::Describe(TypeBuilder& t) {
    t.Field("count", &PositionTracking::count, 0, kMaxCount)
        .Field("positions", &PositionTracking::positions)
        .Field("distance", &PositionTracking::distance);
}

}  // namespace sleigh

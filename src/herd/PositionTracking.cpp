/*
 * Keeps a sliding window of the node's world positions and finds the point at a given arc length
 * back from the newest one. FirstFrame seeds the window, EveryFrame moves it on by one point, and
 * the lookups walk from the back of the list to the front, adding up segment lengths. They change
 * nothing in the trail, so the herd's formation can ask for all its rows in one pass.
 */
#include "herd/PositionTracking.h"

#include <algorithm>
#include <string>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneNode.h"

namespace sleigh {

/// A trail loads and saves as the list of its points.
template <>
struct Codec<TrailPoints> {
    static void Read(const Json& j, TrailPoints& out, LoadContext& ctx) {
        // Reads into a separate list first, so the trail keeps its old points if reading throws.
        std::vector<Vec3> points;
        Codec<std::vector<Vec3>>::Read(j, points, ctx);
        out.clear();
        for (const Vec3 point : points) out.push_back(point);
    }
    static Json Write(const TrailPoints& trail, SaveContext& ctx) {
        return Codec<std::vector<Vec3>>::Write(std::vector<Vec3>(trail.begin(), trail.end()), ctx);
    }
};

void PositionTracking::FirstFrame() {
    // The extra place is for the point EveryFrame adds beyond count. The clamp keeps a negative
    // count from becoming a huge size in the cast.
    positions.ReserveWindow(static_cast<size_t>(std::max(count, 0)) + 1);
    const Vec3 here = Node().Position();
    // The seeded points coincide, so the trail has length zero and even a lookup at 0 has no
    // answer until the node moves.
    for (int i = 0; i < count; ++i) positions.push_back(here);
}

void PositionTracking::EveryFrame() {
    // With count 20, the first frame grows the trail from 20 to 21 points; later frames drop one
    // and add one.
    if (!positions.empty() && static_cast<long>(positions.size()) > count) positions.pop_front();
    positions.push_back(Node().Position());
}

// Needs newer to be at least 1, as the segment runs from that point to the older one before it.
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
        // The comparison is strict, so a length that ends exactly on a point is answered by the
        // next older segment. With points at 0, 3 and 5 on a line, d = 2.5 passes the segment of
        // length 2, then goes 0.5 from 3 towards 0 and gives 2.5; d = 5 has no answer.
        if (acc + seg > d) return PointOnSegment(k, d - acc);
        acc = acc + seg;
    }
    return std::nullopt;
}

Vec3 PositionTracking::DesiredPosition(float d) const {
    if (const auto point = FindDesiredPosition(d)) return *point;
    throw IndexOutOfRange("the trail of " + Owner().Path() + " is not longer than " + std::to_string(d));
}

int PositionTracking::FindAlong(float spacing, int lookups, std::vector<Vec3>& out) const {
    out.clear();
    if (lookups < 0) return 0;
    if (positions.empty()) {
        out.assign(static_cast<size_t>(lookups) + 1, Vec3::Zero());
        return lookups + 1;
    }
    // Written as a negation so that a NaN spacing takes this branch too.
    if (!(spacing >= 0.0f)) {  // arc lengths that do not grow: each lookup walks on its own
        for (int i = 0; i <= lookups; ++i) {
            const std::optional<Vec3> point = FindDesiredPosition(spacing * static_cast<float>(i));
            if (!point) break;
            out.push_back(*point);
        }
        return static_cast<int>(out.size());
    }
    // The walk of FindDesiredPosition, resumed where the last lookup stopped: the arc lengths asked for only
    // grow, so the segment that answers one is never nearer the head than the one that answered the last.
    size_t k = positions.size() - 1;
    float acc = 0.0f;
    for (int i = 0; i <= lookups; ++i) {
        const float d = spacing * static_cast<float>(i);
        for (; k >= 1; --k) {
            const float seg = Vec3::Distance(positions[k], positions[k - 1]);
            // Stops before adding seg, so the next lookup tests the same segment again with acc
            // still measured to its newer end.
            if (acc + seg > d) break;
            acc = acc + seg;
        }
        // The trail is used up, and later lookups reach at least as far, so the answers form an
        // unbroken run from index 0.
        if (k < 1) break;
        out.push_back(PointOnSegment(k, d - acc));
    }
    return static_cast<int>(out.size());
}

float PositionTracking::Length() const {
    float length = 0.0f;
    for (size_t k = 1; k < positions.size(); ++k) length += Vec3::Distance(positions[k], positions[k - 1]);
    return length;
}

void PositionTracking::Describe(TypeBuilder& t) {
    t.Field("count", &PositionTracking::count, 0, kMaxCount)
        .Field("positions", &PositionTracking::positions)
        .Field("distance", &PositionTracking::distance);
}

}  // namespace sleigh

#pragma once
#include <optional>
#include <vector>

#include "herd/TrailPoint.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class TypeBuilder;

/// Records the latest world positions of its node, one per frame: the trail the herd follows.
class PositionTracking : public Behaviour {
public:
    /// Most trail points content may ask for: the formation walks the trail every frame, and 10,000
    /// points are minutes of play where the herd reads a few seconds.
    static constexpr int kMaxCount = 10000;

    /// Trail capacity: the trail holds count + 1 points once running.
    int count = 20;
    /// The trail in world space, oldest first.
    std::vector<Vec3> positions;
    /// Arc length marked by the editor drawing only.
    float distance = 0.0f;

    void FirstFrame() override;
    void EveryFrame() override;

    /// The point at arc length `d` behind the newest point, measured along the trail; throws
    /// IndexOutOfRange when the trail is not longer than `d`.
    Vec3 DesiredPosition(float d) const;
    /// The same lookup; empty when the trail has no answer.
    std::optional<Vec3> FindDesiredPosition(float d) const;

    /// Caches the trail's arc lengths for FindPrepared (once per formation pass).
    void PrepareLookups();
    /// DesiredPosition from the cache of PrepareLookups: the same result in O(log count).
    std::optional<Vec3> FindPrepared(float d) const;

    std::optional<TrailPoint> FindPreparedPoint(float d) const;
    /// The rotation facing from `behind` toward `ahead`, world up. Two points on one walk segment share the
    /// segment's facing, computed once per pass.
    Quat FacingBetween(const TrailPoint& ahead, const TrailPoint& behind) const;

    static void Describe(TypeBuilder& t);

private:
    Vec3 PointOnSegment(size_t newer, float along) const;

    /// _arcAfter[s]: arc length from the newest point to the end of walk segment s.
    std::vector<float> _arcAfter;
    /// _directions[s]: unit vector along walk segment s, from its newer point toward its older one.
    std::vector<Vec3> _directions;
    /// _facings[s]: the facing along segment s toward the head; all zeros until first asked for in a pass.
    mutable std::vector<Quat> _facings;
};

}  // namespace sleigh

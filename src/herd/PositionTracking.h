#pragma once
#include <optional>
#include <vector>

#include "herd/TrailPoints.h"
#include "platform/core/Behaviour.h"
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
    TrailPoints positions;
    /// Arc length marked by the editor drawing only.
    float distance = 0.0f;

    void FirstFrame() override;
    void EveryFrame() override;

    /// The point at arc length `d` behind the newest point, measured along the trail; throws
    /// IndexOutOfRange when the trail is not longer than `d`.
    Vec3 DesiredPosition(float d) const;
    /// The same lookup; empty when the trail has no answer.
    std::optional<Vec3> FindDesiredPosition(float d) const;

    /// The lookups at arc lengths 0, spacing, 2 x spacing, ... lookups x spacing, found in one walk from
    /// the newest point (so their cost is linear in `lookups` plus the part of the trail they reach).
    /// `out` receives the answers in that order, each equal to FindDesiredPosition of its arc length; the
    /// first lookup without an answer ends the walk. Returns how many were answered.
    int FindAlong(float spacing, int lookups, std::vector<Vec3>& out) const;

    /// Arc length from the newest point to the oldest.
    float Length() const;

    static void Describe(TypeBuilder& t);

private:
    Vec3 PointOnSegment(size_t newer, float along) const;
};

}  // namespace sleigh

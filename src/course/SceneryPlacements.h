#pragma once
#include <vector>

#include "platform/content/ObjectTemplate.h"
#include "platform/core/Behaviour.h"

namespace sleigh {

class TypeBuilder;

/// Scenery of one kind beside the course (pines, rocks, cabins, lamps): one template and where its copies
/// stand, written by the course generator. Only drawn, never simulated: the copies are made when the
/// level is created and only where frames are drawn (a headless run makes none); they have no colliders
/// and no per-frame hooks, and copies of one template share one mesh, so each kind is one instanced draw.
class SceneryPlacements : public Behaviour {
public:
    /// Numbers per placement in `placements`.
    static constexpr size_t kStride = 5;

    ObjectTemplate scenery;
    /// x, y, z (local to this node), yaw in degrees and uniform scale of each copy, one after the other.
    std::vector<float> placements;

    void Created() override;
    /// Makes the copies now (whether frames are drawn or not); a trailing partial placement is ignored.
    void Place();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh

#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace sleigh {

class Engine;

/// The height of the course's track along world z, sampled from the level's track splines, so the bot
/// can read the slopes ahead the way a player reads the hills on screen.
class CourseProfile {
public:
    /// Re-samples when the set of track splines changed (a new level); cheap otherwise.
    void Refresh(Engine& engine);
    bool Empty() const { return _points.empty(); }
    /// Track height at world z (clamped to the course's ends).
    float HeightAt(float z) const;
    /// Rise per unit of z around z, over a window of `span`.
    float SlopeAt(float z, float span = 2.0f) const;
    float EndZ() const { return _points.empty() ? 0.0f : _points.back().z; }

private:
    struct Sample {
        float z;
        float y;
    };
    std::vector<Sample> _points;
    std::vector<ObjectIdentity> _sources;
    std::vector<ObjectIdentity> _scratch;
};

}  // namespace sleigh

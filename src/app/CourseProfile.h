#pragma once
#include <vector>

#include "platform/core/Object.h"

namespace sleigh {

class Engine;
class SplinePath;

/// The height of the course's track along world z, sampled from the level's track splines, so the bot
/// can read the slopes ahead the way a player reads the hills on screen.
class CourseProfile {
public:
    /// Re-samples the active track splines when `level` (an object that lives as long as the loaded
    /// level) differs from the one of the last sampling; free otherwise.
    void Refresh(Engine& engine, ObjectIdentity level);
    /// Samples the given track splines (those that generate a track and have two points or more).
    void SampleTracks(const std::vector<SplinePath*>& paths);
    bool Empty() const { return _heights.empty(); }
    /// Track height at world z (clamped to the course's ends).
    float HeightAt(float z) const;
    /// Rise per unit of z around z, over a window of `span`.
    float SlopeAt(float z, float span = 2.0f) const;
    float EndZ() const { return _endZ; }
    /// The friction of the track's surface (of the first sampled track's collider; 0 without one).
    float Friction() const { return _friction; }
    /// The next crest at or after z: the first point where a climb (rise above `climb` per unit) turns
    /// into a descent, within `range` of z. Returns false when there is none.
    bool NextCrest(float z, float range, float& crestZ, float climb = 0.05f) const;

private:
    struct Sample {
        float z;
        float y;
    };
    /// Heights at evenly spaced z from `_startZ`, so a look-up is one step of arithmetic.
    std::vector<float> _heights;
    float _startZ = 0.0f;
    float _endZ = 0.0f;
    float _friction = 0.0f;
    std::vector<Sample> _points;
    std::vector<SplinePath*> _paths;
    ObjectIdentity _level;
    bool _sampled = false;
};

}  // namespace sleigh

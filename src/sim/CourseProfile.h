#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class Engine;
class SplineCurve;
class SplinePath;

/// The height of the course's track along world z, sampled from the level's track splines, so the bot
/// can read the slopes ahead the way a player reads the hills on screen. Where no track lies between
/// two tracks (a gap the ball must fly over) the height is the straight line from one rim to the other,
/// and InGap says so.
class CourseProfile {
public:
    /// A stretch of z with no track under it.
    struct Gap {
        float from = 0.0f;  ///< z of the rim the ball takes off from
        float to = 0.0f;    ///< z of the far rim
    };
    /// A track's curve placed with its local origin at `origin` in the world (unrotated, unscaled).
    struct PlacedCurve {
        const SplineCurve* curve = nullptr;
        Vec3 origin;
    };

    /// Re-samples the active track splines when `level` (an object that lives as long as the loaded
    /// level) differs from the one of the last sampling; free otherwise.
    void Refresh(Engine& engine, ObjectIdentity level);
    /// Samples the given track splines (those that generate a track and have two points or more).
    void SampleTracks(const std::vector<SplinePath*>& paths);
    /// Samples curves laid out in the world, with the track's friction: a course before its scene exists.
    void SampleCurves(const std::vector<PlacedCurve>& curves, float friction);
    bool Empty() const { return _heights.empty(); }
    /// Track height at world z (clamped to the course's ends). Inline: the bot reads hundreds a frame.
    float HeightAt(float z) const {
        if (_heights.empty()) return 0.0f;
        // Signed indices: the conversions are single instructions (every index fits an int).
        const int last = static_cast<int>(_heights.size()) - 1;
        const float at = std::clamp((z - _startZ) / kGridStep, 0.0f, static_cast<float>(last));
        // A z that is not a number reads the first cell (and gives no number back).
        const int i = std::clamp(static_cast<int>(at), 0, last > 0 ? last - 1 : 0);
        const float* h = _heights.data();
        if (i == last) return h[i];
        return h[i] + (h[i + 1] - h[i]) * (at - static_cast<float>(i));
    }
    /// Rise per unit of z around z, over a window of `span`.
    float SlopeAt(float z, float span = 2.0f) const {
        return (HeightAt(z + span * 0.5f) - HeightAt(z - span * 0.5f)) / span;
    }
    /// The steepest rise or fall per unit of z between two neighbouring stored heights: no SlopeAt over
    /// any window exceeds it.
    float Steepest() const { return _steepest; }
    /// A height the track stays below over a stretch of z from z on, and where that stretch ends (the
    /// bound holds for every z' with z <= z' < `until`); with no course there, no bound (infinity).
    float CeilingFrom(float z, float& until) const {
        const int stretch = StretchFrom(z, until);
        return stretch < 0 ? kNoCeiling : _stretches[static_cast<size_t>(stretch)].ceiling;
    }
    float StartZ() const { return _startZ; }
    float EndZ() const { return _endZ; }
    /// The friction of the track's surface (of the first sampled track's collider; 0 without one).
    float Friction() const { return _friction; }
    /// The gap over z, or null when a track lies under z.
    const Gap* GapAt(float z) const;
    /// The first gap whose take-off rim lies after z, or null.
    const Gap* NextGap(float z) const;
    const std::vector<Gap>& Gaps() const { return _gaps; }
    /// Whether the straight line from `eye` to `target` clears the track (a gap or the ends let it by).
    bool InSight(Vec3 eye, Vec3 target) const;
    /// The next crest at or after z: the first point where a climb (rise above `climb` per unit) turns
    /// into a descent, or the rim of a gap, within `range` of z. Returns false when there is none.
    bool NextCrest(float z, float range, float& crestZ, float climb = 0.05f) const;

private:
    static constexpr float kGridStep = 0.25f;  ///< metres of z between two stored heights
    static constexpr float kSightStep = 2.0f;  ///< metres of z between two looks along a line of sight
    static constexpr int kStretchCells = 16;   ///< stored heights per stretch of bounds
    static constexpr float kStretchLength = kGridStep * kStretchCells;
    static constexpr float kNoCeiling = 1e30f;

    struct Sample {
        float z;
        float y;
    };
    void Clear();
    /// Adds one track's samples (in world z order) and the z it covers.
    void AddTrack(const std::vector<Sample>& samples);
    void Build();
    void BuildStretches();

    /// Heights at evenly spaced z from `_startZ`, so a look-up is one step of arithmetic.
    std::vector<float> _heights;
    struct SlopeRange {
        float lowest, highest;
    };
    /// Bounds over a stretch of kStretchCells heights and two more on either side (as HeightAt may
    /// round into the next cell), widened a little over rounding: the highest of the heights, and the
    /// lowest and highest slope the crest search can read at a z there.
    struct Stretch {
        float ceiling;
        SlopeRange crestSlopes;
    };
    std::vector<Stretch> _stretches;
    /// The slopes the crest search can read from z on, and where that stretch ends; any slope outside
    /// the course.
    SlopeRange CrestSlopesFrom(float z, float& until) const {
        // Past the last stored height the slope is 0, which the last stretch holds.
        const int stretch = StretchFrom(z, until);
        return stretch < 0 ? SlopeRange{-kNoCeiling, kNoCeiling}
                           : _stretches[static_cast<size_t>(stretch)].crestSlopes;
    }
    /// The stretch z lies in (the last one from there on) and where it ends; -1 (ending at z) before
    /// the course or with no course.
    int StretchFrom(float z, float& until) const {
        const int count = static_cast<int>(_stretches.size());
        if (count == 0 || !(z >= _startZ)) {
            until = z;
            return -1;
        }
        const float at = (z - _startZ) / kStretchLength;
        if (!(at < static_cast<float>(count - 1))) {
            until = kNoCeiling;
            return count - 1;
        }
        const int stretch = static_cast<int>(at);
        until = _startZ + static_cast<float>(stretch + 1) * kStretchLength;
        return stretch;
    }
    float _startZ = 0.0f;
    float _endZ = 0.0f;
    float _steepest = 0.0f;
    float _friction = 0.0f;
    std::vector<Sample> _points;
    std::vector<Sample> _track;  ///< scratch: one track's samples
    std::vector<Gap> _spans;     ///< z covered by each track
    std::vector<Gap> _gaps;
    std::vector<SplinePath*> _paths;
    ObjectIdentity _level;
    bool _sampled = false;
};

}  // namespace sleigh

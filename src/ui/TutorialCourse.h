#pragma once
#include <vector>

namespace sleigh {

class SplinePath;

/// Where a course teaches the dive, read from the height of its tracks along world z: the top of the
/// first down-slope after the start (press there), the foot of that slope, and the first crest after it
/// (let go before it), a crest being a climb that turns into a descent or the rim of a gap.
class TutorialCourse {
public:
    /// A point of a track's centre line: world z and height.
    struct Sample {
        float z = 0.0f;
        float y = 0.0f;
    };
    /// How steep the course must be for the places: rises and falls per unit of z.
    struct Shape {
        float downSlope = 0.15f;  ///< a fall at least this steep is a down-slope
        float flatSlope = 0.03f;  ///< a fall gentler than this is level ground (a top or a foot)
        float climb = 0.05f;      ///< a rise steeper than this is a climb towards a crest
    };

    /// Reads the active track splines (those that build a track and have two points or more) and finds
    /// the places from `fromZ` (where the ball starts) on.
    void Read(const std::vector<SplinePath*>& paths, float fromZ, const Shape& shape);
    /// Finds the places on tracks given as samples, one list per track.
    void Find(const std::vector<std::vector<Sample>>& tracks, float fromZ, const Shape& shape);

    /// False when the course has no down-slope after `fromZ`: nothing is taught there.
    bool HasPress() const { return _hasPress; }
    /// False when no crest follows the down-slope.
    bool HasRelease() const { return _hasRelease; }
    float PressZ() const { return _pressZ; }      ///< the top of the first down-slope
    float FootZ() const { return _footZ; }        ///< where that down-slope levels out (or its crest)
    float ReleaseZ() const { return _releaseZ; }  ///< the first crest after it

private:
    struct Span {
        float from, to;
    };
    float HeightAt(float z) const;
    float SlopeAt(float z) const;
    /// The take-off rim of the first gap after z, or a z past the course.
    float NextRim(float z) const;
    void Search(float fromZ, const Shape& shape);

    std::vector<Sample> _points;  ///< every track's samples, by z
    std::vector<Span> _spans;     ///< the z each track covers, by their start
    float _pressZ = 0.0f, _footZ = 0.0f, _releaseZ = 0.0f;
    bool _hasPress = false, _hasRelease = false;
};

}  // namespace sleigh

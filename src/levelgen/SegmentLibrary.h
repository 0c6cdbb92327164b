#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace sleigh {

/// A value a shape gives for the easiest and the hardest course; levels in between get the blend.
struct DifficultyRange {
    float easy = 0.0f;
    float hard = 0.0f;
    float At(float difficulty) const { return easy + (hard - easy) * difficulty; }
};

/// One piece of a segment: over `length` metres of z the slope angle (degrees, up positive) moves from
/// the angle before to `angle`. `gate` names a gate standing on the track in its middle ("valley").
struct PieceSpec {
    DifficultyRange length;
    DifficultyRange angle;
    std::string gate;
};

/// A segment shape of the course generator: the track between two take-offs, from the landing (after a
/// gap, when it has one) through the valley to the lip of the next jump.
struct ShapeSpec {
    enum class Place { FIRST, MIDDLE, LAST };

    std::string name;
    Place place = Place::MIDDLE;
    float from = 0.0f;  ///< lowest difficulty it appears at
    float to = 1.0f;    ///< highest
    float weight = 1.0f;
    std::vector<std::string> follows{"flat"};  ///< the lips it may come after
    std::string lip = "flat";                  ///< the kind of lip it ends on
    bool hasGap = false;
    DifficultyRange gapWidth;  ///< metres of z without track before the landing
    DifficultyRange gapDrop;   ///< how much lower the far rim lies
    /// "dive": a gap a ball left alone clears and one that dives over it falls into (a first lesson);
    /// "speed" (the default): one a ball that has not gathered speed falls into
    std::string gapKind = "speed";
    bool airGate = false;   ///< a positive gate in the air on the good flight into the shape
    bool weakGate = false;  ///< a negative gate where a weak take-off lands, under the good flight
    DifficultyRange entry;  ///< slope angle the first piece starts from
    std::vector<PieceSpec> pieces;

    bool IsGap() const { return hasGap; }
    bool Follows(const std::string& lipKind) const;
};

/// What the track is made of.
struct TrackSpec {
    float width = 14.0f;
    float thickness = 3.0f;
    float friction = 0.08f;
    std::string color = "#eef4ff";
    int samplesPerSegment = 4;
};

/// One kind of scenery beside the track: a template, and how its copies spread along the course.
struct SceneryKind {
    std::string name;       ///< of the object holding its placements ("Pines")
    std::string scenery;    ///< the template
    float spacing = 10.0f;  ///< metres of z between two tries on each side
    float chance = 1.0f;    ///< of a copy at a try, at `near`
    float near = 2.0f;      ///< metres beyond the track's wall the copies begin
    float far = 30.0f;      ///< and end
    float thinning = 0.0f;  ///< metres farther out over which the chance halves (0: it stays)
    float smallest = 1.0f;  ///< uniform scale of a copy, drawn between these
    float largest = 1.0f;
    float radius = 0.0f;  ///< metres its footprint reaches from its centre at scale 1
    bool tall = false;    ///< stands high enough to hide the herd: kept out of the camera's corridor
};

/// The segment shapes a course is built from, read from content (levels/segments.json).
class SegmentLibrary {
public:
    /// Reads a library file; throws std::runtime_error naming the file, the shape and the field.
    static SegmentLibrary Load(const std::filesystem::path& file);
    static SegmentLibrary Parse(const std::string& text, const std::string& name);

    float step = 5.0f;           ///< metres of z between two spline points
    float jitter = 0.0f;         ///< piece lengths vary by up to this fraction with the seed
    float finalLength = 160.0f;  ///< the flat run-out the finish area stands on
    int largestHerd = 36;        ///< the largest herd the camera frames whole: no run may grow a larger one
    TrackSpec track;
    std::vector<ShapeSpec> shapes;
    /// The scenery set placed beside every course ("scenery": a level theme may bring another).
    std::vector<SceneryKind> scenery;

    const ShapeSpec* Find(const std::string& name) const;
    /// Reads a list of scenery kinds; throws std::runtime_error naming `where`, the kind and the field.
    static std::vector<SceneryKind> ReadScenery(const nlohmann::json& list, const std::string& where);
};

}  // namespace sleigh

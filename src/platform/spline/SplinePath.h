#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/RenderFrame.h"
#include "platform/spline/SplineCurve.h"
#include "platform/spline/SplinePoint.h"
#include "platform/spline/TrackViewMesh.h"

namespace sleigh {

class MeshLibrary;
class TypeBuilder;

/// An authored spline in its node's local space. With `generateTrack` it builds a track mesh along the
/// curve when it is created (and whenever `RebuildTrack` is called): the mesh goes to a MeshRenderer on
/// the same object and to a MeshCollider there, so the course can be driven on. Where frames are drawn the
/// renderer gets the track's view mesh instead (GenerateTrackViewMesh), and the collider keeps the solid.
class SplinePath : public Behaviour {
public:
    SplinePath() = default;
    ~SplinePath() override;
    SplinePath(const SplinePath&) = delete;
    SplinePath& operator=(const SplinePath&) = delete;

    static constexpr SplineCurve::Mode kDefaultMode = SplineCurve::Mode::CatmullRom;
    static constexpr float kDefaultTrackWidth = 8.0f;
    static constexpr float kDefaultTrackThickness = 1.0f;
    static constexpr int kDefaultSamplesPerSegment = 8;

    std::vector<SplinePoint> points;
    SplineCurve::Mode mode = kDefaultMode;
    bool generateTrack = false;
    float trackWidth = kDefaultTrackWidth;          ///< world units
    float trackThickness = kDefaultTrackThickness;  ///< world units
    int samplesPerSegment = kDefaultSamplesPerSegment;
    Rgba bankTint = TrackLook{}.bankTint;    ///< the drawn track's walls, against its strip's white
    Rgba fieldTint = TrackLook{}.fieldTint;  ///< and its snow fields

    void Created() override;

    /// Sets point i in local space; an index at or beyond the count grows the spline to i + 1 points,
    /// a negative index is ignored, the spline never shrinks.
    void SetPoint(int index, const SplinePoint& point);
    int PointCount() const { return static_cast<int>(points.size()); }
    /// Point i with its position in world space (IndexOutOfRange outside 0..count-1).
    SplinePoint GetPoint(int index) const;
    /// The curve in local space through the current points.
    SplineCurve Curve() const { return CurveThrough(mode, points); }
    /// The curve of that shape through `points`: Curve(), and the same for points read from a file.
    static SplineCurve CurveThrough(SplineCurve::Mode mode, const std::vector<SplinePoint>& points);
    /// World position at curve parameter u (0 .. count-1).
    Vec3 EvaluateWorld(float u) const;
    /// Regenerates the track mesh and hands it to the renderer and the collider on this object.
    void RebuildTrack();
    /// The library name of this path's track: its scene and its path in it, the same on every load of
    /// that scene, and different for every path loaded at one time.
    std::string TrackMeshName() const;
    /// What the track is generated from (points, mode, sizes), as a key: equal inputs, equal key.
    uint64_t TrackSourceKey() const;

    static void Describe(TypeBuilder& t);

private:
    /// The drawn track's look: the default sizes with this path's tints.
    TrackLook Look() const;
    /// Where a renderer draws the track: its view mesh (walls, fields, stripe), made once per source.
    void UseViewMesh(MeshLibrary& meshes, uint64_t key);

    MeshLibrary* _trackLibrary = nullptr;  ///< where this path is a user of its track mesh
    MeshId _trackMesh = 0;
    MeshLibrary* _viewLibrary = nullptr;  ///< where this path is a user of its view mesh
    MeshId _viewMesh = 0;
};

}  // namespace sleigh

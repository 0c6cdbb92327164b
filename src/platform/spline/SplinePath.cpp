#include "platform/spline/SplinePath.h"

#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplinePointCodec.h"
#include "platform/spline/TrackMesh.h"

namespace sleigh {

void SplinePath::Created() {
    if (generateTrack) RebuildTrack();
}

void SplinePath::SetPoint(int index, const SplinePoint& point) {
    if (index < 0) return;
    if (index >= SplineCurve::kMaxPoints)
        throw std::invalid_argument("SplinePath.SetPoint: index " + std::to_string(index) +
                                    " is beyond the largest spline (" +
                                    std::to_string(SplineCurve::kMaxPoints) + " points)");
    // Growing fills the gap with copies of the new point, as the curve does, so it never jumps to the origin.
    if (index >= PointCount()) points.resize(static_cast<size_t>(index) + 1, point);
    points[static_cast<size_t>(index)] = point;
}

SplinePoint SplinePath::GetPoint(int index) const {
    if (index < 0 || index >= PointCount())
        throw IndexOutOfRange("SplinePath.GetPoint(" + std::to_string(index) + ") of a spline with " +
                              std::to_string(PointCount()) + " points");
    SplinePoint p = points[static_cast<size_t>(index)];
    p.position = Node().TransformPoint(p.position);
    return p;
}

SplineCurve SplinePath::Curve() const {
    SplineCurve curve(mode);
    for (int i = 0; i < PointCount(); ++i) curve.SetPoint(i, points[static_cast<size_t>(i)]);
    return curve;
}

Vec3 SplinePath::EvaluateWorld(float u) const { return Node().TransformPoint(Curve().Evaluate(u)); }

SplinePath::~SplinePath() {
    if (_trackLibrary) _trackLibrary->RemoveUser(_trackMesh);
}

void SplinePath::RebuildTrack() {
    MeshData data = GenerateTrackMesh(Curve(), trackWidth, trackThickness, samplesPerSegment);
    const std::string name = TrackMeshName();
    MeshLibrary& meshes = Engine::Current().Meshes();
    const MeshId id = meshes.Register(name, std::move(data));
    if (_trackLibrary != &meshes || _trackMesh != id) {
        meshes.AddUser(id);
        if (_trackLibrary) _trackLibrary->RemoveUser(_trackMesh);
        _trackLibrary = &meshes;
        _trackMesh = id;
    }
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetMesh(id, name);
    if (auto* collider = GetComponent<MeshCollider>()) collider->SetMesh(meshes.Data(id));
}

std::string SplinePath::TrackMeshName() const {
    const SceneObject& owner = Owner();
    const Scene* scene = owner.GetScene();
    return "track:" + (scene ? scene->Name() : std::string("-")) + ":" + owner.IndexedPath();
}

void SplinePath::Describe(TypeBuilder& t) {
    t.Field("points", &SplinePath::points)
        .Field("mode", &SplinePath::mode)
        .Field("generateTrack", &SplinePath::generateTrack)
        .Field("trackWidth", &SplinePath::trackWidth)
        .Field("trackThickness", &SplinePath::trackThickness)
        .Field("samplesPerSegment", &SplinePath::samplesPerSegment)
        .Operation("RebuildTrack", &SplinePath::RebuildTrack);
}

}  // namespace sleigh

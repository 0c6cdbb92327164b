/*
 * Keeps spline points in the node's local space and turns them into a track: a solid mesh for the
 * collider and, when a RenderExtractor exists, a separate view mesh for the renderer.
 * RebuildTrack, run from Created or by request, hashes the inputs into a key, looks both meshes up
 * in the MeshLibrary and generates one only on a miss. SetPoint changes the points alone, so a
 * built track keeps its shape until RebuildTrack runs again. The path holds a library user on its
 * current meshes until it is destroyed.
 */
#include "platform/spline/SplinePath.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Hash.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderExtractor.h"
#include "platform/spline/SplinePointCodec.h"
#include "platform/spline/TrackMesh.h"
#include "platform/spline/TrackViewMesh.h"

namespace sleigh {
namespace {

/// The in-memory key of the values fed to it.
class SourceHash {
public:
    template <class T>
    void Add(const T& value) {
        _hash.Add(value);
    }
    // Overload resolution prefers this to the template for a Vec3, so a vector is hashed by its
    // components.
    void Add(Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    /// Never 0, which stands for "no key".
    uint64_t Value() const { return _hash.Value() ? _hash.Value() : 1; }

private:
    KeyHash _hash;
};

}  // namespace

void SplinePath::Created() {
    if (generateTrack) RebuildTrack();
}

void SplinePath::SetPoint(int index, const SplinePoint& point) {
    if (index < 0) return;
    // Checked before the resize below, so a stray index throws instead of allocating.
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
    // Only the copy's position becomes world space; its tangents and normal stay local. Passing
    // the result back to SetPoint moves the point unless the node's transform is the identity.
    SplinePoint p = points[static_cast<size_t>(index)];
    p.position = Node().TransformPoint(p.position);
    return p;
}

SplineCurve SplinePath::CurveThrough(SplineCurve::Mode mode, const std::vector<SplinePoint>& points) {
    SplineCurve curve(mode);
    for (size_t i = 0; i < points.size(); ++i) curve.SetPoint(static_cast<int>(i), points[i]);
    return curve;
}

Vec3 SplinePath::EvaluateWorld(float u) const { return Node().TransformPoint(Curve().Evaluate(u)); }

// A null library pointer means no user was added for that mesh, so there is none to remove.
SplinePath::~SplinePath() {
    if (_trackLibrary) _trackLibrary->RemoveUser(_trackMesh);
    if (_viewLibrary) _viewLibrary->RemoveUser(_viewMesh);
}

// One key serves both meshes. The tints reach only the view mesh and trackThickness only the
// solid, yet a change to either makes both lookups miss.
uint64_t SplinePath::TrackSourceKey() const {
    SourceHash hash;
    hash.Add(static_cast<int>(mode));
    hash.Add(trackWidth);
    hash.Add(trackThickness);
    hash.Add(samplesPerSegment);
    for (const Rgba& tint : {bankTint, fieldTint}) {
        hash.Add(tint.r);
        hash.Add(tint.g);
        hash.Add(tint.b);
    }
    for (const SplinePoint& p : points) {
        hash.Add(p.position);
        hash.Add(p.tangent);
        hash.Add(p.tangent2);
        hash.Add(p.normal);
        hash.Add(p.size);
        hash.Add(p.color.r);
        hash.Add(p.color.g);
        hash.Add(p.color.b);
        hash.Add(p.color.a);
    }
    return hash.Value();
}

void SplinePath::RebuildTrack() {
    const std::string name = TrackMeshName();
    MeshLibrary& meshes = Engine::Current().Meshes();
    // A course loaded again finds its track still in the library (in use or kept idle) and skips
    // generating it, so the renderer's GPU copy stays too.
    const uint64_t key = TrackSourceKey();
    std::optional<MeshId> found = meshes.FindGenerated(name, key);
    const MeshId id =
        found ? *found
              : meshes.Register(
                    name, GenerateTrackMesh(Curve(), trackWidth, trackThickness, samplesPerSegment), key);
    // The new mesh gains its user before the old one loses it. When the id is unchanged, the user
    // already held carries over, so the destructor's single removal still balances.
    if (_trackLibrary != &meshes || _trackMesh != id) {
        meshes.AddUser(id);
        if (_trackLibrary) _trackLibrary->RemoveUser(_trackMesh);
        _trackLibrary = &meshes;
        _trackMesh = id;
    }
    if (auto* renderer = GetComponent<MeshRenderer>()) {
        if (Engine::Current().FindSystem<RenderExtractor>()) {
            UseViewMesh(meshes, key);
            renderer->SetMesh(_viewMesh, "view" + name);
        } else {
            renderer->SetMesh(id, name);  // nothing draws it: the solid stands in
        }
    }
    // The collider gets the solid mesh even when the renderer shows the view mesh.
    if (auto* collider = GetComponent<MeshCollider>()) collider->SetMesh(meshes.Data(id));
}

void SplinePath::UseViewMesh(MeshLibrary& meshes, uint64_t key) {
    const std::string name = "view" + TrackMeshName();
    std::optional<MeshId> found = meshes.FindGenerated(name, key);
    const MeshId id =
        found ? *found
              : meshes.Register(name, GenerateTrackViewMesh(Curve(), trackWidth, samplesPerSegment, Look()),
                                key);
    // Same mesh as before: adding another user here would leave one behind after the destructor.
    if (_viewLibrary == &meshes && _viewMesh == id) return;
    meshes.AddUser(id);
    if (_viewLibrary) _viewLibrary->RemoveUser(_viewMesh);
    _viewLibrary = &meshes;
    _viewMesh = id;
}

TrackLook SplinePath::Look() const {
    TrackLook look;
    look.bankTint = bankTint;
    look.fieldTint = fieldTint;
    return look;
}

// Depends on the owner's place, not on the points: without a scene, an owner at path P gives
// "track:-:P", and its view mesh "viewtrack:-:P".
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
        .Field("bankTint", &SplinePath::bankTint)
        .Field("fieldTint", &SplinePath::fieldTint)
        .Operation("RebuildTrack", &SplinePath::RebuildTrack);
}

}  // namespace sleigh

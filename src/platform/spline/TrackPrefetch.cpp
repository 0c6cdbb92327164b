#include "platform/spline/TrackPrefetch.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentContext.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/WorkerThread.h"
#include "platform/physics/BodyShape.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/TriangleMeshCache.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/SplinePointCodec.h"
#include "platform/spline/TrackMesh.h"

namespace sleigh {
namespace {

/// A SplinePath's track fields, with the defaults of a new one.
struct TrackFields {
    std::vector<SplinePoint> points;
    SplineCurve::Mode mode = SplinePath::kDefaultMode;
    bool generateTrack = false;
    float trackWidth = SplinePath::kDefaultTrackWidth;
    float trackThickness = SplinePath::kDefaultTrackThickness;
    int samplesPerSegment = SplinePath::kDefaultSamplesPerSegment;
};

const Json* ComponentOf(const Json& components, const char* type) {
    for (const Json& c : components)
        if (c.is_object() && c.contains("type") && c["type"] == type) return &c;
    return nullptr;
}

bool Enabled(const Json& component) {
    const auto it = component.find("enabled");
    return it == component.end() || *it != false;
}

/// Reads the fields as the loader does; false for a field it does not know (the load reports that).
bool ReadTrack(const Json& component, TrackFields& out, LoadContext& ctx) {
    for (const auto& [key, value] : component.items()) {
        if (key == "type" || key == "enabled") continue;
        if (key == "bankTint" || key == "fieldTint") continue;  // the drawn track's colours: not its solid
        if (key == "points") {
            Codec<std::vector<SplinePoint>>::Read(value, out.points, ctx);
        } else if (key == "mode") {
            Codec<SplineCurve::Mode>::Read(value, out.mode, ctx);
        } else if (key == "generateTrack") {
            Codec<bool>::Read(value, out.generateTrack, ctx);
        } else if (key == "trackWidth") {
            Codec<float>::Read(value, out.trackWidth, ctx);
        } else if (key == "trackThickness") {
            Codec<float>::Read(value, out.trackThickness, ctx);
        } else if (key == "samplesPerSegment") {
            Codec<int>::Read(value, out.samplesPerSegment, ctx);
        } else {
            return false;
        }
    }
    return true;
}

class Walk {
public:
    Walk(LoadContext& ctx, TriangleMeshCache& meshes, const WorkerThread& worker)
        : _ctx(ctx), _meshes(meshes), _worker(worker) {}

    void Object(const Json& entry) {
        if (_worker.Stopping() || !entry.is_object()) return;
        // A template's object is built from another file, and a scaled node scales its body: both are
        // left to the load. An inactive object makes no track until it is first active.
        if (entry.contains("template") || entry.contains("scale")) return;
        if (const auto active = entry.find("active"); active != entry.end() && *active == false) return;
        if (const auto components = entry.find("components");
            components != entry.end() && components->is_array())
            Track(*components);
        if (const auto children = entry.find("children"); children != entry.end() && children->is_array())
            for (const Json& child : *children) Object(child);
    }

    int asked = 0;

private:
    void Track(const Json& components) {
        const Json* spline = ComponentOf(components, "SplinePath");
        const Json* collider = ComponentOf(components, "MeshCollider");
        if (!spline || !collider || !Enabled(*collider) || ComponentOf(components, "Rigidbody")) return;
        try {
            TrackFields track;
            if (!ReadTrack(*spline, track, _ctx) || !track.generateTrack) return;
            Vec3 center;
            if (const auto c = collider->find("center"); c != collider->end())
                Codec<Vec3>::Read(*c, center, _ctx);
            const MeshData mesh =
                GenerateTrackMesh(SplinePath::CurveThrough(track.mode, track.points), track.trackWidth,
                                  track.trackThickness, track.samplesPerSegment);
            MeshData forBullet;
            MeshCollider::CopyForBullet(mesh, forBullet);
            std::vector<btScalar> vertices;
            std::vector<int> indices;
            const Vec3 scale = Vec3::One();
            BodyShape::MeshArrays(forBullet, scale, center.Scaled(scale), vertices, indices);
            ++asked;
            _meshes.Prepare(std::move(vertices), std::move(indices));
        } catch (const std::exception&) {
            // A track that cannot be made here fails at the load, where it is reported.
        }
    }

    LoadContext& _ctx;
    TriangleMeshCache& _meshes;
    const WorkerThread& _worker;
};

}  // namespace

int TrackPrefetch::Prepare(const Json& scene, const std::string& file, ContentLibrary& library,
                           TriangleMeshCache& meshes, const WorkerThread& worker) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return 0;
    LoadContext ctx(library, file);  // only names where a read failed; nothing of the library is used
    Walk walk(ctx, meshes, worker);
    for (const Json& entry : scene["objects"]) walk.Object(entry);
    return walk.asked;
}

}  // namespace sleigh

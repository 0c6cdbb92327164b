#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace sleigh {

class ContentLibrary;
class TriangleMeshCache;
class WorkerThread;

/// Builds the collision meshes of a scene file's generated tracks from its JSON, on a worker thread,
/// so that loading the scene finds them in the mesh cache. Each active object with a SplinePath that
/// generates its track and a MeshCollider beside it gets the triangles its body will ask for: its fields
/// read by the loader's codecs, the mesh made by GenerateTrackMesh, MeshCollider::CopyForBullet and
/// BodyShape::MeshArrays, as the live components do. What it cannot read or cannot foresee (an object from
/// a template, a scaled node, a moving body) it leaves to the load, which builds whatever it does not
/// find; the cache compares whole triangle arrays, so a mesh prepared wrongly is only unused.
class TrackPrefetch {
public:
    /// Returns the number of meshes asked for (held or built); stops early when `worker` is stopping.
    /// Touches no scene object, no engine and nothing of a frame: only `scene`, which it reads, and
    /// `meshes`, which locks.
    static int Prepare(const nlohmann::json& scene, const std::string& file, ContentLibrary& library,
                       TriangleMeshCache& meshes, const WorkerThread& worker);
};

}  // namespace sleigh

#pragma once
#include <cstdint>
#include <vector>

#include "backends/gl/GlApi.h"
#include "platform/render/MeshBounds.h"
#include "platform/render/MeshLibrary.h"

namespace sleigh {

/// GPU copies of the MeshLibrary's meshes, uploaded on first use and again whenever a mesh's version moves.
/// The copy of a mesh that left the library is deleted at the next Sync or Prepare after it went.
class GlMeshCache {
public:
    /// Vertex attribute locations of a mesh's own colours (base and dim), white where it has none.
    static constexpr GLuint kColorAttribute = 8;
    static constexpr GLuint kDimColorAttribute = 9;

    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        MeshBounds bounds;  ///< of the vertices uploaded, for leaving out instances off screen
        uint32_t version = 0;
        uint32_t generation = 0;  ///< of the library slot the copy was made from
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The up-to-date GPU mesh for `id`, or null when the library has no such mesh or it is empty.
    /// `configureInstances` is called once per new vertex array so the caller can add its instance
    /// attributes.
    template <typename Configure>
    const GpuMesh* Prepare(MeshId id, const MeshLibrary& library, Configure&& configureInstances) {
        Sync(library);
        if (!library.Contains(id)) return nullptr;
        if (_meshes.size() < library.SlotCount()) _meshes.resize(library.SlotCount());
        GpuMesh& mesh = _meshes[id];
        if (mesh.version != library.Version(id) || mesh.generation != library.Generation(id)) {
            const bool created = mesh.vao == 0;
            Upload(mesh, library.Data(id), library.Version(id));
            mesh.generation = library.Generation(id);
            if (created) configureInstances();
        }
        return mesh.indexCount > 0 ? &mesh : nullptr;
    }

    /// Follows `library`: drops the copies of meshes that left it. Cheap when none did.
    void Sync(const MeshLibrary& library) {
        if (&library != _library) Reset(library);
        if (library.Removals() != _removalsSeen) DropRemoved(library);
    }
    /// GPU meshes held now.
    size_t UploadedCount() const;

private:
    void Reset(const MeshLibrary& library);
    /// Deletes the copies of meshes that left the library (their slot is free or holds another mesh).
    void DropRemoved(const MeshLibrary& library);
    void Upload(GpuMesh& mesh, const MeshData& data, uint32_t version);
    static void Delete(GpuMesh& mesh);
    void Release();

    std::vector<GpuMesh> _meshes;
    const MeshLibrary* _library = nullptr;
    uint64_t _removalsSeen = 0;
};

}  // namespace sleigh

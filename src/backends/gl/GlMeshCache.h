#pragma once
#include <cstdint>
#include <vector>

#include "backends/gl/GlApi.h"
#include "platform/render/MeshLibrary.h"

namespace sleigh {

/// GPU copies of the MeshLibrary's meshes, uploaded on first use and again whenever a mesh's version moves.
class GlMeshCache {
public:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        uint32_t version = 0;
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
        if (&library != _library) Reset(library);
        if (!library.Contains(id)) return nullptr;
        if (_meshes.size() < library.Count()) _meshes.resize(library.Count());
        GpuMesh& mesh = _meshes[id];
        if (mesh.version != library.Version(id)) {
            const bool created = mesh.vao == 0;
            Upload(mesh, library.Data(id), library.Version(id));
            if (created) configureInstances();
        }
        return mesh.indexCount > 0 ? &mesh : nullptr;
    }

private:
    void Reset(const MeshLibrary& library);
    void Upload(GpuMesh& mesh, const MeshData& data, uint32_t version);
    void Release();

    std::vector<GpuMesh> _meshes;
    const MeshLibrary* _library = nullptr;
};

}  // namespace sleigh

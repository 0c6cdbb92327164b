#include "backends/gl/GlMeshCache.h"

namespace sleigh {

GlMeshCache::~GlMeshCache() {
    Release();
}

void GlMeshCache::Delete(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = GpuMesh{};
}

void GlMeshCache::Release() {
    for (GpuMesh& mesh : _meshes) Delete(mesh);
    _meshes.clear();
}

void GlMeshCache::Reset(const MeshLibrary& library) {
    Release();
    _library = &library;
    _removalsSeen = library.Removals();
}

void GlMeshCache::DropRemoved(const MeshLibrary& library) {
    for (size_t id = 0; id < _meshes.size(); ++id) {
        GpuMesh& mesh = _meshes[id];
        const auto slot = static_cast<MeshId>(id);
        if (mesh.vao && (!library.Contains(slot) || library.Generation(slot) != mesh.generation))
            Delete(mesh);
    }
    _removalsSeen = library.Removals();
}

size_t GlMeshCache::UploadedCount() const {
    size_t count = 0;
    for (const GpuMesh& mesh : _meshes) count += mesh.vao != 0;
    return count;
}

void GlMeshCache::Upload(GpuMesh& mesh, const MeshData& data, uint32_t version) {
    if (mesh.vao == 0) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
    }
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 6);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const Vec3 p = data.positions[i], n = data.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    mesh.version = version;
}

}  // namespace sleigh

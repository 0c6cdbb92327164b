/*
 * Fills, tracks and frees the OpenGL buffers that hold the library's meshes. Prepare runs Sync
 * first, which reaches Reset or DropRemoved when the library or its removal count has changed,
 * then calls Upload when a slot's version or generation differs from its copy's. Copies are
 * indexed by mesh id, so a deleted one leaves an empty entry that can be filled again. The GL
 * context must be current for all of this, the destructor included.
 */
#include "backends/gl/GlMeshCache.h"

namespace sleigh {

GlMeshCache::~GlMeshCache() { Release(); }

void GlMeshCache::Delete(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    // Zeroed names mark the entry as empty, so the next Upload makes a new vertex array and
    // Prepare calls configureInstances again.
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
        // A reused slot passes Contains, so the generation is compared too: a copy made at
        // generation 1 goes once the slot holds generation 2.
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
    // Later uploads keep these names, so the instance attributes configured once on the vertex
    // array stay in force.
    if (mesh.vao == 0) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
    }
    // Position and normal, then the two vertex colours when the mesh has them; without them the
    // colour attributes read their constant white (see GlRenderer::DrawMeshes).
    const bool colored = !data.colors.empty() || !data.dimColors.empty();
    // With colours a vertex is 12 floats (position at 0, normal at 3, base colour at 6, dim colour
    // at 9); without them it is 6.
    const size_t floats = colored ? 12 : 6;
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * floats);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        // Each position needs a normal at the same index.
        const Vec3 p = data.positions[i], n = data.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        if (!colored) continue;
        const Rgba c = data.colors.empty() ? Rgba::White() : data.colors[i];
        const Rgba d = data.dimColors.empty() ? Rgba::White() : data.dimColors[i];
        interleaved.insert(interleaved.end(), {c.r, c.g, c.b, d.r, d.g, d.b});
    }
    const auto stride = static_cast<GLsizei>(floats * sizeof(float));
    const auto at = [](size_t floatIndex) {
        return reinterpret_cast<const void*>(floatIndex * sizeof(float));
    };
    // This stays bound on return; configureInstances relies on it to reach the new vertex array.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(3));
    for (GLuint attribute = kColorAttribute; attribute <= kDimColorAttribute; ++attribute) {
        if (!colored) {
            // An earlier upload of this mesh may have had colours and left the array enabled.
            glDisableVertexAttribArray(attribute);
            continue;
        }
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 3, GL_FLOAT, GL_FALSE, stride,
                              at(attribute == kColorAttribute ? 6 : 9));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    mesh.bounds = MeshBounds::Of(data);
    mesh.version = version;
}

}  // namespace sleigh

/*
 * Prepares a triangle mesh as the shape from which a physics body is built. The mesh is either one
 * handed over directly or one found by name in the current engine's library, and both take the
 * same path through a corner-reversing copy into a buffer owned by the caller. The shape
 * description only points at that buffer, so it must stay alive and unchanged until the body is
 * made.
 */
#include "platform/physics/MeshCollider.h"

#include <stdexcept>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/render/MeshLibrary.h"

namespace sleigh {

// Meshes wind counter-clockwise seen from outside in the engine's left-handed frame; Bullet reads the
// same corners right-handed, so each triangle is reversed to keep its faces pointing out of the solid.
void MeshCollider::CopyForBullet(const MeshData& source, MeshData& out) {
    out.positions.assign(source.positions.begin(), source.positions.end());
    out.indices.resize(source.indices.size());
    // Seven indices give a `whole` of 6: two triangles are reversed, and the loop at the end
    // copies the odd index as it stands.
    const size_t whole = source.indices.size() - source.indices.size() % 3;
    for (size_t i = 0; i < whole; i += 3) {
        out.indices[i] = source.indices[i];
        out.indices[i + 1] = source.indices[i + 2];
        out.indices[i + 2] = source.indices[i + 1];
    }
    for (size_t i = whole; i < source.indices.size(); ++i) out.indices[i] = source.indices[i];
}

void MeshCollider::SetMesh(const MeshData& data) {
    _given = data;
    _hasGiven = true;
    Rebuild();
}

void MeshCollider::FillShape(ShapeDesc& shape, MeshData& scratch) const {
    const MeshData* source = &_given;
    // A handed-over mesh wins even when a name is set too; the name is looked up afresh for each
    // body made.
    if (!_hasGiven) {
        if (mesh.empty())
            throw std::invalid_argument("MeshCollider has no mesh: set \"mesh\" or call SetMesh");
        MeshLibrary& library = Engine::Current().Meshes();
        const std::optional<MeshId> id = library.Find(mesh);
        if (!id) throw ContentError("MeshCollider.mesh: no mesh named \"" + mesh + "\"");
        source = &library.Data(*id);
    }
    CopyForBullet(*source, scratch);
    shape.kind = ShapeKind::Mesh;
    shape.mesh = &scratch;
}

void MeshCollider::Describe(TypeBuilder& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness)
        .Field("mesh", &MeshCollider::mesh)
        .Operation("Rebuild", &Collider::Rebuild);
}

}  // namespace sleigh

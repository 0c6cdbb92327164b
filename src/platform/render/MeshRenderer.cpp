/*
 * Connects a renderer to its mesh: the authored name is looked up once, and the id is reused until
 * the name is written again or the mesh leaves the library. Lookups and SetMesh both go through
 * Use, which keeps the renderer counted as a user of one mesh at a time.
 */
#include "platform/render/MeshRenderer.h"

#include <ostream>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/render/DrawStamp.h"
#include "platform/render/MeshLibrary.h"

namespace sleigh {

namespace {
constexpr float kDimFactor = 0.8f;
}

std::ostream& operator<<(std::ostream& out, const MeshName& name) { return out << name.Str(); }

template <>
struct Codec<MeshName> {
    static void Read(const Json& j, MeshName& out, LoadContext& ctx) {
        std::string name;
        Codec<std::string>::Read(j, name, ctx);
        // Assigning to the MeshName counts as a write, so a loaded name triggers a new lookup.
        out = std::move(name);
    }
    static Json Write(const MeshName& v, SaveContext& ctx) { return Codec<std::string>::Write(v, ctx); }
};

// Quiet here: a generated mesh (a track) may only be registered by a later component's Created.
void MeshRenderer::Created() { LookUpMesh(Engine::Current().Meshes()); }

// The library is held by plain pointer and must outlive every renderer that uses it.
MeshRenderer::~MeshRenderer() {
    if (_usedLibrary) _usedLibrary->RemoveUser(_meshId);
}

void MeshRenderer::Use(MeshLibrary& meshes, MeshId id) {
    if (_usedLibrary == &meshes && _meshId == id) return;
    // AddUser throws on an unknown id before anything changes, so the renderer then keeps its
    // former mesh.
    meshes.AddUser(id);
    if (_usedLibrary) _usedLibrary->RemoveUser(_meshId);
    _usedLibrary = &meshes;
    _meshId = id;
    MarkDrawStateChanged();
}

void MeshRenderer::SetMesh(MeshId id, std::string name) {
    Use(Engine::Current().Meshes(), id);
    mesh = std::move(name);
    // Read after the assignment, which raises the count; otherwise the next check would look the
    // name up again.
    _resolvedWrites = mesh.Writes();
    _meshResolved = true;
    _missingLogged = false;
}

bool MeshRenderer::ResolveAgain(MeshLibrary& meshes) {
    if (LookUpMesh(meshes)) return true;
    // Remember the failing name so a broken renderer logs once, not every frame.
    if (!_missingLogged || _missingName != mesh) {
        Log::Error(LogName() + ": no mesh named \"" + mesh.Str() + "\"");
        _missingLogged = true;
        _missingName = mesh;
    }
    return false;
}

bool MeshRenderer::LookUpMesh(MeshLibrary& meshes) {
    if (_meshResolved && mesh.Writes() == _resolvedWrites && meshes.Contains(_meshId)) return true;
    const auto found = meshes.Find(mesh.Str());
    // On a miss the id and the use of the former mesh are kept; only this flag says they no longer
    // count.
    _meshResolved = found.has_value();
    if (!found) return false;
    Use(meshes, *found);
    _resolvedWrites = mesh.Writes();
    _missingLogged = false;
    return true;
}

void MeshRenderer::EnsureMaterial() const {
    if (_materialReady) return;
    _material.SetColor("_BaseColor", color);
    // Without an authored dim colour, 0.8 of the base is used: a red of 0.5 gives 0.4.
    _material.SetColor("_ColorDim", dimColor.a > 0.0f ? dimColor : color * kDimFactor);
    _materialReady = true;
}

void MeshRenderer::Describe(TypeBuilder& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("dimColor", &MeshRenderer::dimColor);
}

}  // namespace sleigh

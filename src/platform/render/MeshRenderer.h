#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Rgba.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshName.h"
#include "platform/render/RenderFrame.h"

namespace sleigh {

class TypeBuilder;

/// Draws a mesh of the MeshLibrary at its node. Renderer on/off is the behaviour's enabled flag.
/// `color` and `dimColor` are the authored "_BaseColor" and "_ColorDim" of its material instance.
/// The renderer is a user of the mesh it resolved, so a generated mesh lives as long as it is drawn.
class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;
    MeshRenderer(const MeshRenderer&) = delete;
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    MeshName mesh = "cube";                 ///< a mesh name of the MeshLibrary
    Rgba color;                             ///< authored "_BaseColor"
    Rgba dimColor{0.0f, 0.0f, 0.0f, 0.0f};  ///< authored "_ColorDim"; alpha 0: not authored

    void Created() override;
    /// This renderer's own material instance (made from the authored colours on first use).
    Material& GetMaterial() {
        if (!_materialReady) EnsureMaterial();
        return _material;
    }
    const Material& GetMaterial() const {
        if (!_materialReady) EnsureMaterial();
        return _material;
    }
    /// Sets the mesh by id (meshes generated at run time, such as a course track).
    void SetMesh(MeshId id, std::string name);
    MeshId Mesh() const { return _meshId; }
    /// Brings the mesh id up to date with `mesh` (looked up again after a rename); false while the
    /// library has no mesh of that name (logged once per name).
    bool ResolveMesh(MeshLibrary& meshes) {
        // Every frame asks: while the name was not set again and the mesh is there, nothing to look up.
        if (_meshResolved && mesh.Writes() == _resolvedWrites && meshes.Contains(_meshId)) return true;
        return ResolveAgain(meshes);
    }

    static void Describe(TypeBuilder& t);

private:
    void EnsureMaterial() const;
    bool ResolveAgain(MeshLibrary& meshes);
    bool LookUpMesh(MeshLibrary& meshes);
    /// Becomes a user of mesh `id` of `meshes`, leaving the mesh used before.
    void Use(MeshLibrary& meshes, MeshId id);

    mutable Material _material;
    mutable bool _materialReady = false;
    MeshId _meshId = 0;
    bool _meshResolved = false;
    bool _missingLogged = false;
    uint64_t _resolvedWrites = 0;         ///< mesh.Writes() when _meshId was looked up
    std::string _missingName;             ///< the name last logged as missing
    MeshLibrary* _usedLibrary = nullptr;  ///< where this renderer is a user of _meshId
};

}  // namespace sleigh

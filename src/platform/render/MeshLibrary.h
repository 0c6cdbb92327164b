#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/MeshData.h"
#include "platform/render/RenderFrame.h"

namespace sleigh {

/// Every mesh the renderer can draw, by name and by id. Ids are indices in registration order and stay
/// valid for the library's life; replacing a mesh keeps its id and bumps its version so the GPU copy is
/// uploaded again.
class MeshLibrary {
public:
    /// A library holding the built-in low-poly meshes: "cube", "sphere", "cylinder", "cone", "capsule",
    /// "plane" and "quad" (see Primitives for their sizes and facing).
    static MeshLibrary WithPrimitives();

    /// Adds a mesh under `name`, or replaces the mesh of that name. Throws std::invalid_argument when the
    /// name is empty or the data is malformed (see Validate).
    MeshId Register(const std::string& name, MeshData data);
    /// Replaces the geometry of mesh `id` (e.g. a track generated at load) and bumps its version.
    /// Throws std::out_of_range for an unknown id, std::invalid_argument for malformed data.
    void Replace(MeshId id, MeshData data);

    /// The id registered under `name`, if any.
    std::optional<MeshId> Find(std::string_view name) const;
    /// The id registered under `name`; throws std::out_of_range naming the mesh when there is none.
    MeshId Get(std::string_view name) const;
    /// Geometry of mesh `id`; throws std::out_of_range for an unknown id.
    const MeshData& Data(MeshId id) const;
    /// Name of mesh `id`; throws std::out_of_range for an unknown id.
    const std::string& Name(MeshId id) const;
    /// Starts at 1, +1 on every replacement; throws std::out_of_range for an unknown id.
    uint32_t Version(MeshId id) const;
    bool Contains(MeshId id) const { return id < _entries.size(); }
    /// Number of meshes; ids run from 0 to Count() - 1.
    size_t Count() const { return _entries.size(); }

    /// Empty string when `data` is drawable; otherwise what is wrong with it (sizes, index range).
    static std::string Validate(const MeshData& data);

private:
    struct Entry {
        std::string name;
        MeshData data;
        uint32_t version = 1;
    };

    const Entry& At(MeshId id) const;

    std::vector<Entry> _entries;
};

}  // namespace sleigh

#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/MeshData.h"
#include "platform/render/RenderFrame.h"

namespace sleigh {

/// Every mesh the renderer can draw, by name and by id. The built-in primitives stay for the library's
/// life; a mesh registered later (a generated track) stays while it has users and goes with the last one,
/// so reloading levels does not grow the library. With an idle budget set, a generated mesh whose last user
/// went stays, unused, for the next load of its course (found again by its name and the key of what it was
/// made from), until the unused meshes exceed the budget; then the least recently used go. Ids are slots: an
/// id is valid while its mesh is registered, and a slot freed by a mesh that went may later hold another one
/// (its generation tells them apart). Replacing a mesh keeps its id and bumps its version so the GPU copy is
/// uploaded again.
class MeshLibrary {
public:
    /// A library holding the built-in low-poly meshes: "cube", "sphere", "cylinder", "cone", "capsule",
    /// "plane" and "quad" (see Primitives for their sizes and facing).
    static MeshLibrary WithPrimitives();

    /// Adds a mesh under `name`, or replaces the mesh of that name. Throws std::invalid_argument when the
    /// name is empty or the data is malformed (see Validate).
    MeshId Register(const std::string& name, MeshData data);
    /// The same, remembering `sourceKey`: what the mesh was generated from (see SourceKey).
    MeshId Register(const std::string& name, MeshData data, uint64_t sourceKey);
    /// Replaces the geometry of mesh `id` (e.g. a track generated at load) and bumps its version.
    /// Throws std::out_of_range for an unknown id, std::invalid_argument for malformed data.
    void Replace(MeshId id, MeshData data);

    /// A renderer, or the component that generated the mesh, starts using mesh `id`.
    /// Throws std::out_of_range for an unknown id.
    void AddUser(MeshId id);
    /// The user is done with mesh `id`; the last user of a mesh registered after the primitives removes
    /// it. Unknown ids are ignored (the library may have been cleared).
    void RemoveUser(MeshId id);

    /// The mesh of `name` made from `sourceKey` (not 0), if the library still holds it, used or not.
    std::optional<MeshId> FindGenerated(std::string_view name, uint64_t sourceKey) const;
    /// The key the mesh was registered with (0: none); throws std::out_of_range for an unknown id.
    uint64_t SourceKey(MeshId id) const;
    /// Bytes of unused generated meshes kept for reuse; 0 (the default) removes a mesh with its last user.
    void SetIdleBudget(size_t bytes);
    /// Unused meshes kept now, and their bytes.
    size_t IdleCount() const { return _idle.size(); }
    size_t IdleBytes() const { return _idleBytes; }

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
    /// How many meshes have held slot `id` (1 for the first); 0 for a slot never used.
    uint32_t Generation(MeshId id) const { return id < _entries.size() ? _entries[id].generation : 0; }
    bool Contains(MeshId id) const { return id < _entries.size() && _entries[id].live; }
    /// Number of meshes registered now, unused ones kept for reuse included.
    size_t Count() const { return _entries.size() - _freeSlots.size(); }
    /// Ids run from 0 to SlotCount() - 1 (some slots may be free).
    size_t SlotCount() const { return _entries.size(); }
    /// Meshes removed so far: a cache keyed by id compares it to know when to drop copies.
    uint64_t Removals() const { return _removals; }

    /// Empty string when `data` is drawable; otherwise what is wrong with it (sizes, index range).
    static std::string Validate(const MeshData& data);

private:
    struct Entry {
        std::string name;
        MeshData data;
        uint32_t version = 1;
        uint32_t generation = 0;
        uint64_t sourceKey = 0;
        int users = 0;
        bool permanent = false;
        bool live = false;
        bool idle = false;
    };

    const Entry& At(MeshId id) const;
    void Remove(MeshId id);
    static size_t BytesOf(const MeshData& data);
    void MarkIdle(MeshId id);
    void LeaveIdle(MeshId id);
    /// Removes the least recently idle meshes while the idle ones exceed the budget.
    void Trim();

    std::vector<Entry> _entries;
    std::vector<MeshId> _freeSlots;
    uint64_t _removals = 0;
    std::vector<MeshId> _idle;  ///< unused meshes kept, the longest unused first
    size_t _idleBytes = 0;
    size_t _idleBudget = 0;
};

}  // namespace sleigh

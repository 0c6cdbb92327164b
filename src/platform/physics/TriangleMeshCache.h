#pragma once
#include <btBulletCollisionCommon.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/physics/TriangleMeshStore.h"

namespace sleigh {

/// The collision data of one static triangle mesh: its vertices and indices as Bullet reads them, the
/// bounding-volume tree over them and the internal-edge map that keeps contacts smooth across seams.
/// Building the tree and the map is the costly part of loading a course, so they are made once per
/// content and shared by every body made of the same triangles.
class TriangleMesh {
public:
    /// Takes x, y, z per vertex and three corners per triangle; builds the tree and the edge map, or
    /// loads them from `store` when it holds them for these triangles (and stores them once built).
    TriangleMesh(std::vector<btScalar> vertices, std::vector<int> indices,
                 const TriangleMeshStore* store = nullptr);
    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    btBvhTriangleMeshShape& Shape() const { return *_shape; }
    const std::vector<btScalar>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    /// Whether the tree and the edge map were loaded from a store rather than built.
    bool FromStore() const { return _storedTree != nullptr; }
    /// Heap bytes held, the tree included (what the cache counts against its budget).
    size_t Bytes() const { return _bytes; }

private:
    void Build();

    std::vector<btScalar> _vertices;
    std::vector<int> _indices;
    std::unique_ptr<btTriangleIndexVertexArray> _triangles;
    /// A tree loaded from the store lives in this block, which outlives the shape that uses it.
    std::unique_ptr<unsigned char, void (*)(void*)> _storedTree{nullptr, nullptr};
    std::unique_ptr<btBvhTriangleMeshShape> _shape;
    std::unique_ptr<btTriangleInfoMap> _edgeInfo;
    size_t _bytes = 0;
};

/// Triangle meshes by content: a body whose triangles equal those of a mesh already built shares it. A
/// mesh no body uses any more stays for a later load of the same course (a retry, the next cycle of the
/// levels) until the unused ones exceed the byte budget; then the least recently used go first, so the
/// memory stays bounded however long the game runs.
///
/// Threads: Get runs on the main thread; Prepare may run on a worker at the same time. The list is kept
/// under a lock, the long build runs outside it, and a Get that asks for a mesh being built waits for it
/// instead of building it twice. A mesh is immutable once built, so both threads may hold it. Building
/// one touches no state of Bullet's shared with a stepping world; only Bullet's allocator bumps its
/// global statistics counters unlocked, as the edge-map threads always have.
class TriangleMeshCache {
public:
    static constexpr size_t kDefaultIdleBudget = size_t{64} << 20;

    explicit TriangleMeshCache(size_t idleBudgetBytes = kDefaultIdleBudget) : _idleBudget(idleBudgetBytes) {}

    /// The mesh of exactly these triangles, built now when none is held.
    std::shared_ptr<const TriangleMesh> Get(std::vector<btScalar> vertices, std::vector<int> indices);
    /// Builds and keeps the mesh of these triangles unless it is held or being built already, so that a
    /// later Get finds it (a worker preparing a course before it loads).
    void Prepare(std::vector<btScalar> vertices, std::vector<int> indices);

    /// Meshes held, in use or not.
    size_t Count() const;
    /// Meshes built so far, prepared ones included (a hit builds none).
    uint64_t Builds() const;
    /// Of those, the ones whose tree and edge map came from the folder of KeepBuiltMeshesIn.
    uint64_t StoreLoads() const;
    /// Bytes of the meshes no body uses now.
    size_t IdleBytes() const;
    void SetIdleBudget(size_t bytes);
    /// Built meshes are kept in `folder` too, and a later build of the same triangles (in this process or
    /// another) loads them from there; before this is called none is kept.
    void KeepBuiltMeshesIn(std::filesystem::path folder);

private:
    struct Entry {
        uint64_t key = 0;
        std::shared_ptr<const TriangleMesh> mesh;
    };
    static uint64_t KeyOf(const std::vector<btScalar>& vertices, const std::vector<int>& indices);
    /// The held mesh of these triangles, moved to the front; null when there is none. Under the lock.
    std::shared_ptr<const TriangleMesh> FindLocked(uint64_t key, const std::vector<btScalar>& vertices,
                                                   const std::vector<int>& indices);
    /// Whether a mesh of this key is being built on some thread now. Under the lock.
    bool BuildingLocked(uint64_t key) const;
    /// Builds outside the lock and keeps the result; the caller has marked `key` as being built.
    std::shared_ptr<const TriangleMesh> Build(std::unique_lock<std::mutex>& lock, uint64_t key,
                                              std::vector<btScalar> vertices, std::vector<int> indices);
    size_t IdleBytesLocked() const;
    /// Drops the least recently used meshes nobody holds while those exceed the budget. Under the lock.
    void TrimLocked();

    mutable std::mutex _mutex;
    std::condition_variable _built;   ///< a mesh being built was kept
    std::list<Entry> _entries;        ///< most recently used first
    std::vector<uint64_t> _building;  ///< keys of the meshes being built now
    size_t _idleBudget;
    uint64_t _builds = 0;
    uint64_t _storeLoads = 0;
    std::shared_ptr<const TriangleMeshStore> _store;
};

}  // namespace sleigh

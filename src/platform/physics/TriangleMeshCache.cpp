#include "platform/physics/TriangleMeshCache.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/Hash.h"
#include "platform/core/ThreadBudget.h"
#include "platform/physics/TriangleEdgeInfo.h"

namespace sleigh {
namespace {

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

TriangleMesh::TriangleMesh(std::vector<btScalar> vertices, std::vector<int> indices,
                           const TriangleMeshStore* store)
    : _vertices(std::move(vertices)), _indices(std::move(indices)) {
    const int vertexCount = static_cast<int>(_vertices.size() / 3);
    const int triangleCount = static_cast<int>(_indices.size() / 3);
    _triangles = std::make_unique<btTriangleIndexVertexArray>(triangleCount, _indices.data(),
                                                              int(3 * sizeof(int)), vertexCount,
                                                              _vertices.data(), int(3 * sizeof(btScalar)));
    // Bounds given up front, equal to those the shape would find itself, spare it six passes over the mesh.
    btVector3 lo, hi;
    if (TriangleBounds(_vertices, _indices, lo, hi)) _triangles->setPremadeAabb(lo, hi);
    _edgeInfo = std::make_unique<btTriangleInfoMap>();
    TriangleMeshStore::Loaded stored;
    if (store && store->Load(_vertices, _indices, stored, *_edgeInfo)) {
        _storedTree = std::move(stored.buffer);
        _shape = std::make_unique<btBvhTriangleMeshShape>(_triangles.get(), true, false);
        _shape->setOptimizedBvh(stored.bvh);
        _shape->setTriangleInfoMap(_edgeInfo.get());
    } else {
        Build();
        if (store) store->Save(_vertices, _indices, *_shape->getOptimizedBvh(), *_edgeInfo);
    }
    // The tree holds about one quantized node of 16 bytes per triangle and leaf, twice over; the edge map
    // one entry of its own per triangle.
    _bytes = _vertices.size() * sizeof(btScalar) + _indices.size() * sizeof(int) +
             static_cast<size_t>(triangleCount) * (2 * 16 + sizeof(btTriangleInfo) + 2 * sizeof(int));
}

void TriangleMesh::Build() {
    // The edge map needs no tree, so a second thread makes it while this one builds the tree (or this
    // one after it, when the thread budget has none free).
    ThreadBudget::Job<bool> edges =
        ThreadBudget::Run([this] { return FillInternalEdgeInfo(_vertices, _indices, *_edgeInfo); });
    _shape = std::make_unique<btBvhTriangleMeshShape>(_triangles.get(), true);
    if (edges.Get()) {
        _shape->setTriangleInfoMap(_edgeInfo.get());
    } else {
        btGenerateInternalEdgeInfo(_shape.get(), _edgeInfo.get());
    }
}

TriangleMesh::~TriangleMesh() = default;

uint64_t TriangleMeshCache::KeyOf(const std::vector<btScalar>& vertices, const std::vector<int>& indices) {
    // Cheap next to building a tree, and the full comparison settles any collision.
    return KeyHash()
        .AddBytes(vertices.data(), vertices.size() * sizeof(btScalar))
        .AddBytes(indices.data(), indices.size() * sizeof(int))
        .Value();
}

std::shared_ptr<const TriangleMesh> TriangleMeshCache::FindLocked(uint64_t key,
                                                                  const std::vector<btScalar>& vertices,
                                                                  const std::vector<int>& indices) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->key != key || !SameBytes(it->mesh->Vertices(), vertices) ||
            !SameBytes(it->mesh->Indices(), indices))
            continue;
        _entries.splice(_entries.begin(), _entries, it);
        return _entries.front().mesh;
    }
    return nullptr;
}

bool TriangleMeshCache::BuildingLocked(uint64_t key) const {
    return std::find(_building.begin(), _building.end(), key) != _building.end();
}

std::shared_ptr<const TriangleMesh> TriangleMeshCache::Get(std::vector<btScalar> vertices,
                                                           std::vector<int> indices) {
    const uint64_t key = KeyOf(vertices, indices);
    std::unique_lock lock(_mutex);
    for (;;) {
        if (auto held = FindLocked(key, vertices, indices)) return held;
        if (!BuildingLocked(key)) break;
        _built.wait(lock);  // the same triangles (most likely) are being prepared: take those
    }
    _building.push_back(key);
    return Build(lock, key, std::move(vertices), std::move(indices));
}

void TriangleMeshCache::Prepare(std::vector<btScalar> vertices, std::vector<int> indices) {
    const uint64_t key = KeyOf(vertices, indices);
    std::unique_lock lock(_mutex);
    if (BuildingLocked(key) || FindLocked(key, vertices, indices)) return;
    _building.push_back(key);
    Build(lock, key, std::move(vertices), std::move(indices));
}

std::shared_ptr<const TriangleMesh> TriangleMeshCache::Build(std::unique_lock<std::mutex>& lock, uint64_t key,
                                                             std::vector<btScalar> vertices,
                                                             std::vector<int> indices) {
    std::shared_ptr<const TriangleMesh> mesh;
    const std::shared_ptr<const TriangleMeshStore> store = _store;
    lock.unlock();
    try {
        mesh = std::make_shared<const TriangleMesh>(std::move(vertices), std::move(indices), store.get());
    } catch (...) {
        lock.lock();
        _building.erase(std::find(_building.begin(), _building.end(), key));
        _built.notify_all();
        throw;
    }
    lock.lock();
    _building.erase(std::find(_building.begin(), _building.end(), key));
    ++_builds;
    if (mesh->FromStore()) ++_storeLoads;
    _entries.push_front({key, mesh});
    TrimLocked();
    _built.notify_all();
    return mesh;
}

size_t TriangleMeshCache::Count() const {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

uint64_t TriangleMeshCache::Builds() const {
    std::lock_guard lock(_mutex);
    return _builds;
}

uint64_t TriangleMeshCache::StoreLoads() const {
    std::lock_guard lock(_mutex);
    return _storeLoads;
}

size_t TriangleMeshCache::IdleBytes() const {
    std::lock_guard lock(_mutex);
    return IdleBytesLocked();
}

// A mesh whose only owner is the list is idle. A worker holds its own copy only briefly, between
// keeping a mesh and returning, and a mesh counted in use then is merely kept a little longer.
size_t TriangleMeshCache::IdleBytesLocked() const {
    size_t bytes = 0;
    for (const Entry& entry : _entries)
        if (entry.mesh.use_count() == 1) bytes += entry.mesh->Bytes();
    return bytes;
}

void TriangleMeshCache::KeepBuiltMeshesIn(std::filesystem::path folder) {
    std::lock_guard lock(_mutex);
    _store = std::make_shared<const TriangleMeshStore>(std::move(folder));
}

void TriangleMeshCache::SetIdleBudget(size_t bytes) {
    std::lock_guard lock(_mutex);
    _idleBudget = bytes;
    TrimLocked();
}

void TriangleMeshCache::TrimLocked() {
    size_t idle = IdleBytesLocked();
    for (auto it = _entries.end(); idle > _idleBudget && it != _entries.begin();) {
        --it;
        if (it->mesh.use_count() != 1) continue;
        idle -= it->mesh->Bytes();
        it = _entries.erase(it);
    }
}

}  // namespace sleigh

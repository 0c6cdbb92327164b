#include "platform/physics/TriangleEdgeInfo.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace sleigh {
namespace {

/// Comparisons the near-corner scan may make per vertex before the mesh counts as too crowded for it.
constexpr size_t kScanBudgetPerVertex = 64;

btVector3 Corner(const std::vector<btScalar>& vertices, int index) {
    const size_t at = static_cast<size_t>(index) * 3;
    return {vertices[at], vertices[at + 1], vertices[at + 2]};
}

/// The edge neighbours of every triangle, found through corners welded by exact position.
class EdgeNeighbours {
public:
    /// Empty (Valid() false) when the mesh is one Bullet could read differently.
    EdgeNeighbours(const std::vector<btScalar>& vertices, const std::vector<int>& indices, btScalar threshold)
        : _triangles(indices.size() / 3) {
        _valid = Weld(vertices, threshold) && FindNeighbours(indices);
    }

    bool Valid() const { return _valid; }
    /// Up to three triangles sharing an edge with `triangle`, -1 for none.
    const std::array<int, 3>& Of(size_t triangle) const { return _neighbours[triangle]; }

private:
    /// Gives every vertex the id of its exact position; false when two different positions are close
    /// enough for Bullet to take them as one, or a value is not finite.
    bool Weld(const std::vector<btScalar>& vertices, btScalar threshold) {
        const size_t count = vertices.size() / 3;
        if (!std::all_of(vertices.begin(), vertices.end(), [](btScalar v) { return std::isfinite(v); }))
            return false;
        // Sort along the widest axis first, so the scan for near corners meets few candidates.
        std::array<btScalar, 3> lo{}, hi{};
        lo.fill(0.0f);
        hi.fill(0.0f);
        for (size_t v = 0; v < count; ++v) {
            for (int a = 0; a < 3; ++a) {
                const btScalar x = vertices[v * 3 + static_cast<size_t>(a)];
                lo[a] = v == 0 ? x : std::min(lo[a], x);
                hi[a] = v == 0 ? x : std::max(hi[a], x);
            }
        }
        int axes[3] = {0, 1, 2};
        std::sort(axes, axes + 3, [&](int a, int b) { return hi[a] - lo[a] > hi[b] - lo[b]; });
        const auto key = [&](size_t v, int rank) {
            return vertices[v * 3 + static_cast<size_t>(axes[rank])];
        };
        std::vector<size_t> order(count);
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (int rank = 0; rank < 3; ++rank) {
                if (key(a, rank) != key(b, rank)) return key(a, rank) < key(b, rank);
            }
            return a < b;
        });
        _ids.assign(count, -1);
        int next = -1;
        for (size_t i = 0; i < count; ++i) {
            const bool same = i > 0 && key(order[i], 0) == key(order[i - 1], 0) &&
                              key(order[i], 1) == key(order[i - 1], 1) &&
                              key(order[i], 2) == key(order[i - 1], 2);
            _ids[order[i]] = same ? next : ++next;
        }
        _positions = static_cast<size_t>(next + 1);
        // Bullet calls corners closer than sqrt(threshold) the same; a wider margin keeps the check safe.
        const btScalar reach = 2.0f * std::sqrt(threshold);
        size_t budget = kScanBudgetPerVertex * count;
        for (size_t i = 0; i < count; ++i) {
            for (size_t j = i + 1; j < count && key(order[j], 0) - key(order[i], 0) <= reach; ++j) {
                if (budget-- == 0) return false;
                if (_ids[order[j]] == _ids[order[i]]) continue;
                if (std::abs(key(order[j], 1) - key(order[i], 1)) <= reach &&
                    std::abs(key(order[j], 2) - key(order[i], 2)) <= reach)
                    return false;
            }
        }
        return true;
    }

    /// The triangles around each position, then each triangle's neighbour across each edge; false for a
    /// repeated corner or an edge of more than two triangles.
    bool FindNeighbours(const std::vector<int>& indices) {
        std::vector<size_t> start(_positions + 1, 0);
        for (size_t t = 0; t < _triangles; ++t) {
            const int a = Id(indices, t, 0), b = Id(indices, t, 1), c = Id(indices, t, 2);
            if (a < 0 || b < 0 || c < 0 || a == b || b == c || a == c) return false;
            for (int id : {a, b, c}) ++start[static_cast<size_t>(id) + 1];
        }
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<int> around(start.back());
        std::vector<size_t> fill(start.begin(), start.end() - 1);
        for (size_t t = 0; t < _triangles; ++t) {
            for (int corner = 0; corner < 3; ++corner)
                around[fill[static_cast<size_t>(Id(indices, t, corner))]++] = static_cast<int>(t);
        }
        _neighbours.assign(_triangles, {-1, -1, -1});
        for (size_t t = 0; t < _triangles; ++t) {
            // Edge e joins corners e and e + 1; a triangle around both ends of it shares it.
            for (int edge = 0; edge < 3; ++edge) {
                const auto p = static_cast<size_t>(Id(indices, t, edge));
                const int q = Id(indices, t, (edge + 1) % 3);
                for (size_t k = start[p]; k < start[p + 1]; ++k) {
                    const auto other = static_cast<size_t>(around[k]);
                    if (other == t) continue;
                    const bool hasQ = Id(indices, other, 0) == q || Id(indices, other, 1) == q ||
                                      Id(indices, other, 2) == q;
                    if (!hasQ) continue;
                    if (SharedCorners(indices, t, other) == 3) continue;  // a duplicate: Bullet skips it
                    if (_neighbours[t][static_cast<size_t>(edge)] >= 0) return false;
                    _neighbours[t][static_cast<size_t>(edge)] = static_cast<int>(other);
                }
            }
        }
        return true;
    }

    int Id(const std::vector<int>& indices, size_t triangle, int corner) const {
        const int vertex = indices[triangle * 3 + static_cast<size_t>(corner)];
        return vertex >= 0 && static_cast<size_t>(vertex) < _ids.size() ? _ids[static_cast<size_t>(vertex)]
                                                                        : -1;
    }

    int SharedCorners(const std::vector<int>& indices, size_t a, size_t b) const {
        int shared = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) shared += Id(indices, a, i) == Id(indices, b, j) ? 1 : 0;
        return shared;
    }

    size_t _triangles;
    size_t _positions = 0;
    std::vector<int> _ids;
    std::vector<std::array<int, 3>> _neighbours;
    bool _valid = false;
};

/// A stand-in shape, without a tree, for btGenerateInternalEdgeInfo to query: it asks for the triangles
/// around each triangle's bounds in index order, one call per triangle, and gets that triangle's edge
/// neighbours, the only ones its test keeps. A query out of that order marks the run as failed.
class NeighbourQuery : public btBvhTriangleMeshShape {
public:
    NeighbourQuery(btStridingMeshInterface* mesh, const std::vector<btScalar>& vertices,
                   const std::vector<int>& indices, const EdgeNeighbours& neighbours)
        : btBvhTriangleMeshShape(mesh, true, false),
          _vertices(vertices),
          _indices(indices),
          _neighbours(neighbours) {}

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        const size_t triangle = _next++;
        if (_failed || triangle >= _indices.size() / 3 || !BoundsOf(triangle, aabbMin, aabbMax)) {
            _failed = true;
            return;
        }
        for (int other : _neighbours.Of(triangle)) {
            if (other < 0) continue;
            btVector3 corners[3];
            for (int c = 0; c < 3; ++c)
                corners[c] = Corner(_vertices, _indices[static_cast<size_t>(other) * 3 + c]);
            callback->processTriangle(corners, 0, other);
        }
    }

    /// Every triangle was asked for once, in order.
    bool Complete() const { return !_failed && _next == _indices.size() / 3; }

private:
    bool BoundsOf(size_t triangle, const btVector3& aabbMin, const btVector3& aabbMax) const {
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        for (int c = 0; c < 3; ++c) {
            const btVector3 p = Corner(_vertices, _indices[triangle * 3 + static_cast<size_t>(c)]);
            lo.setMin(p);
            hi.setMax(p);
        }
        return lo == aabbMin && hi == aabbMax;
    }

    const std::vector<btScalar>& _vertices;
    const std::vector<int>& _indices;
    const EdgeNeighbours& _neighbours;
    mutable size_t _next = 0;
    mutable bool _failed = false;
};

}  // namespace

bool TriangleBounds(const std::vector<btScalar>& vertices, const std::vector<int>& indices, btVector3& min,
                    btVector3& max) {
    if (indices.size() < 3) return false;
    min = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    max = -min;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        for (size_t c = 0; c < 3; ++c) {
            const btVector3 p = Corner(vertices, indices[i + c]);
            min.setMin(p);
            max.setMax(p);
        }
    }
    // btTriangleMeshShape widens its bounds by its margin, 0 for a new shape; the sums keep its zeros' signs.
    const btScalar margin = 0.0f;
    min -= btVector3(margin, margin, margin);
    max += btVector3(margin, margin, margin);
    return true;
}

bool GenerateInternalEdgeInfo(btBvhTriangleMeshShape& shape, const std::vector<btScalar>& vertices,
                              const std::vector<int>& indices, btTriangleInfoMap& map) {
    const EdgeNeighbours neighbours(vertices, indices, map.m_equalVertexThreshold);
    if (neighbours.Valid()) {
        // The stand-in reads the same arrays; premade bounds spare it a pass over them.
        btTriangleIndexVertexArray mesh(static_cast<int>(indices.size() / 3),
                                        const_cast<int*>(indices.data()), int(3 * sizeof(int)),
                                        static_cast<int>(vertices.size() / 3),
                                        const_cast<btScalar*>(vertices.data()), int(3 * sizeof(btScalar)));
        mesh.setPremadeAabb(btVector3(0, 0, 0), btVector3(0, 0, 0));
        NeighbourQuery query(&mesh, vertices, indices, neighbours);
        btGenerateInternalEdgeInfo(&query, &map);
        if (query.Complete()) {
            shape.setTriangleInfoMap(&map);
            return true;
        }
        map.clear();
    }
    btGenerateInternalEdgeInfo(&shape, &map);
    return false;
}

}  // namespace sleigh

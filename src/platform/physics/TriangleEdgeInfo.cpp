#include "platform/physics/TriangleEdgeInfo.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "platform/core/ThreadBudget.h"

namespace sleigh {
namespace {

/// Comparisons the near-corner scan may make per vertex before the mesh counts as too crowded for it.
constexpr size_t kScanBudgetPerVertex = 64;
/// The edge map of a mesh is made in shares of at least this many triangles, at most kMaxShares at once
/// and no more than the thread budget but one (the tree builds beside them). A share that finds no
/// thread free runs on the thread that merges them.
constexpr size_t kShareTriangles = 256;
constexpr size_t kMaxShares = 3;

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
    /// A vertex's position with its widest axis first, and the vertex.
    struct Keyed {
        std::array<btScalar, 3> key;
        uint32_t vertex;
    };

    /// Gives every vertex the id of its exact position; false when two different positions are close
    /// enough for Bullet to take them as one, or a value is not finite.
    bool Weld(const std::vector<btScalar>& vertices, btScalar threshold) {
        const size_t count = vertices.size() / 3;
        if (count == 0 || count > UINT32_MAX ||
            !std::all_of(vertices.begin(), vertices.end(), [](btScalar v) { return std::isfinite(v); }))
            return false;
        // Sort along the widest axis first, so the scan for near corners meets few candidates.
        std::array<btScalar, 3> lo{vertices[0], vertices[1], vertices[2]}, hi = lo;
        for (size_t v = 0; v < count; ++v) {
            for (size_t a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], vertices[v * 3 + a]);
                hi[a] = std::max(hi[a], vertices[v * 3 + a]);
            }
        }
        std::array<size_t, 3> axes{0, 1, 2};
        std::sort(axes.begin(), axes.end(),
                  [&](size_t a, size_t b) { return hi[a] - lo[a] > hi[b] - lo[b]; });
        std::vector<Keyed> sorted(count);
        for (size_t v = 0; v < count; ++v) {
            sorted[v] = {{vertices[v * 3 + axes[0]], vertices[v * 3 + axes[1]], vertices[v * 3 + axes[2]]},
                         static_cast<uint32_t>(v)};
        }
        std::sort(sorted.begin(), sorted.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        _ids.assign(count, -1);
        int next = -1;
        for (size_t i = 0; i < count; ++i) {
            if (i == 0 || sorted[i].key != sorted[i - 1].key) ++next;
            _ids[sorted[i].vertex] = next;
        }
        _positions = static_cast<size_t>(next + 1);
        // Bullet calls corners closer than sqrt(threshold) the same; a wider margin keeps the check safe.
        const btScalar reach = 2.0f * std::sqrt(threshold);
        size_t budget = kScanBudgetPerVertex * count;
        for (size_t i = 0; i < count; ++i) {
            const Keyed& here = sorted[i];
            for (size_t j = i + 1; j < count && sorted[j].key[0] - here.key[0] <= reach; ++j) {
                if (budget-- == 0) return false;
                const Keyed& there = sorted[j];
                if (there.key == here.key) continue;
                if (std::abs(there.key[1] - here.key[1]) <= reach &&
                    std::abs(there.key[2] - here.key[2]) <= reach)
                    return false;
            }
        }
        return true;
    }

    /// The triangles around each position, then each triangle's neighbour across each edge; false for a
    /// corner out of range, a repeated corner or an edge of more than two triangles.
    bool FindNeighbours(const std::vector<int>& indices) {
        std::vector<int> corners(_triangles * 3);
        std::vector<size_t> start(_positions + 1, 0);
        for (size_t i = 0; i < corners.size(); ++i) {
            const int vertex = indices[i];
            if (vertex < 0 || static_cast<size_t>(vertex) >= _ids.size()) return false;
            corners[i] = _ids[static_cast<size_t>(vertex)];
            ++start[static_cast<size_t>(corners[i]) + 1];
        }
        for (size_t t = 0; t < _triangles; ++t) {
            const int* c = &corners[t * 3];
            if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) return false;
        }
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<int> around(start.back());
        std::vector<size_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < corners.size(); ++i)
            around[fill[static_cast<size_t>(corners[i])]++] = static_cast<int>(i / 3);
        _neighbours.assign(_triangles, {-1, -1, -1});
        for (size_t t = 0; t < _triangles; ++t) {
            const int* mine = &corners[t * 3];
            // Edge e joins corners e and e + 1; a triangle around both ends of it shares it.
            for (size_t edge = 0; edge < 3; ++edge) {
                const auto p = static_cast<size_t>(mine[edge]);
                const int q = mine[(edge + 1) % 3];
                const int r = mine[(edge + 2) % 3];
                for (size_t k = start[p]; k < start[p + 1]; ++k) {
                    const auto other = static_cast<size_t>(around[k]);
                    const int* theirs = &corners[other * 3];
                    const bool hasQ = theirs[0] == q || theirs[1] == q || theirs[2] == q;
                    const bool hasR = theirs[0] == r || theirs[1] == r || theirs[2] == r;
                    // Itself and duplicates (all three corners shared, which Bullet skips) are no neighbours.
                    if (other == t || !hasQ || hasR) continue;
                    if (_neighbours[t][edge] >= 0) return false;
                    _neighbours[t][edge] = static_cast<int>(other);
                }
            }
        }
        return true;
    }

    size_t _triangles;
    size_t _positions = 0;
    std::vector<int> _ids;
    std::vector<std::array<int, 3>> _neighbours;
    bool _valid = false;
};

/// A stand-in shape, without a tree, for btGenerateInternalEdgeInfo to query: it asks for the triangles
/// around each triangle's bounds in index order, one call per triangle, and gets that triangle's edge
/// neighbours, the only ones its test keeps, for the triangles of its share [first, last) of the mesh. A
/// query out of that order marks the run as failed.
class NeighbourQuery : public btBvhTriangleMeshShape {
public:
    NeighbourQuery(btStridingMeshInterface* mesh, const std::vector<btScalar>& vertices,
                   const std::vector<int>& indices, const EdgeNeighbours& neighbours, size_t first,
                   size_t last)
        : btBvhTriangleMeshShape(mesh, true, false),
          _vertices(vertices),
          _indices(indices),
          _neighbours(neighbours),
          _first(first),
          _last(last) {}

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        const size_t triangle = _next++;
        if (_failed || triangle < _first || triangle >= _last) return;
        // Each share checks that the calls come in its own triangles' order; together they check all.
        if (!BoundsOf(triangle, aabbMin, aabbMax)) {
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

    /// Every triangle was asked for once, those of the share in order.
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
    size_t _first;
    size_t _last;
    mutable size_t _next = 0;
    mutable bool _failed = false;
};

/// Runs btGenerateInternalEdgeInfo on a stand-in that answers for the triangles [first, last) only.
bool FillShare(const std::vector<btScalar>& vertices, const std::vector<int>& indices,
               const EdgeNeighbours& neighbours, size_t first, size_t last, btTriangleInfoMap& map) {
    // The stand-in reads the same arrays; premade bounds spare it a pass over them.
    btTriangleIndexVertexArray mesh(static_cast<int>(indices.size() / 3), const_cast<int*>(indices.data()),
                                    int(3 * sizeof(int)), static_cast<int>(vertices.size() / 3),
                                    const_cast<btScalar*>(vertices.data()), int(3 * sizeof(btScalar)));
    mesh.setPremadeAabb(btVector3(0, 0, 0), btVector3(0, 0, 0));
    NeighbourQuery query(&mesh, vertices, indices, neighbours, first, last);
    btGenerateInternalEdgeInfo(&query, &map);
    return query.Complete();
}

}  // namespace

bool TriangleBounds(const std::vector<btScalar>& vertices, const std::vector<int>& indices, btVector3& min,
                    btVector3& max) {
    const auto outside = [&](int i) { return i < 0 || static_cast<size_t>(i) * 3 + 2 >= vertices.size(); };
    if (indices.size() < 3 || std::any_of(indices.begin(), indices.end(), outside)) return false;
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

bool FillInternalEdgeInfo(const std::vector<btScalar>& vertices, const std::vector<int>& indices,
                          btTriangleInfoMap& map, size_t shares) {
    const EdgeNeighbours neighbours(vertices, indices, map.m_equalVertexThreshold);
    if (!neighbours.Valid()) return false;
    // Shares of the triangles are done side by side, each into a map of its own, then merged: every
    // triangle's entry comes from its own neighbours only, so the shares do not meet.
    const size_t triangles = indices.size() / 3;
    const size_t threads = ThreadBudget::Threads();
    const size_t count =
        shares > 0 ? std::min(shares, std::max<size_t>(triangles, 1))
                   : std::clamp<size_t>(std::min(threads - 1, triangles / kShareTriangles), 1, kMaxShares);
    std::vector<btTriangleInfoMap> maps(count - 1);
    std::vector<ThreadBudget::Job<bool>> done;
    for (size_t share = 1; share < count; ++share) {
        btTriangleInfoMap& own = maps[share - 1];
        own.m_equalVertexThreshold = map.m_equalVertexThreshold;
        done.push_back(ThreadBudget::Run([&, share] {
            return FillShare(vertices, indices, neighbours, triangles * share / count,
                             triangles * (share + 1) / count, own);
        }));
    }
    bool complete = FillShare(vertices, indices, neighbours, 0, triangles / count, map);
    for (ThreadBudget::Job<bool>& share : done) complete = share.Get() && complete;
    if (!complete) {
        map.clear();
        return false;
    }
    for (const btTriangleInfoMap& own : maps)
        for (int i = 0; i < own.size(); ++i) map.insert(own.getKeyAtIndex(i), *own.getAtIndex(i));
    return true;
}

}  // namespace sleigh

#pragma once
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class btOptimizedBvh;
struct btTriangleInfoMap;

namespace sleigh {

/// Built collision meshes kept in a folder of the data folder, so that a later start loads a course's
/// tree and edge map as they were built instead of building them again (the costly part of a level's
/// first load). A file holds the triangles it was built from and is used only for exactly those, on
/// the machine that wrote it; a file that is damaged, foreign or from another version is passed over
/// and written again. At most kMaxFiles are kept (the shipped levels take about 120, some 18 MB), the
/// oldest going first.
///
/// Threads: Load and Save may run on several threads at once (each writes its file atomically).
class TriangleMeshStore {
public:
    static constexpr size_t kMaxFiles = 256;
    /// Larger files are not read: the biggest course's mesh takes well under a megabyte.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    explicit TriangleMeshStore(std::filesystem::path folder) : _folder(std::move(folder)) {}

    /// A tree loaded in place: it lives inside `buffer`, which must outlive every shape that uses it.
    struct Loaded {
        std::unique_ptr<unsigned char, void (*)(void*)> buffer{nullptr, nullptr};
        btOptimizedBvh* bvh = nullptr;
    };
    /// The stored tree and edge map of exactly these triangles; false (and `edges` untouched) when none
    /// is stored or the file cannot be used.
    bool Load(const std::vector<btScalar>& vertices, const std::vector<int>& indices, Loaded& tree,
              btTriangleInfoMap& edges) const;
    /// Stores the tree and edge map built for these triangles; a failure is silent (the next start builds
    /// them again).
    void Save(const std::vector<btScalar>& vertices, const std::vector<int>& indices,
              const btOptimizedBvh& bvh, const btTriangleInfoMap& edges) const;

    /// The file of these triangles.
    std::filesystem::path FileOf(const std::vector<btScalar>& vertices,
                                 const std::vector<int>& indices) const;

private:
    /// Removes the oldest files past kMaxFiles.
    void Trim() const;

    std::filesystem::path _folder;
};

}  // namespace sleigh

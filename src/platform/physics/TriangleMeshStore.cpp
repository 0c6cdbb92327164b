#include "platform/physics/TriangleMeshStore.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/Hash.h"

namespace sleigh {
namespace {

constexpr char kMagic[8] = {'S', 'L', 'M', 'E', 'S', 'H', 0, 1};
constexpr uint32_t kByteOrder = 0x01020304u;  ///< read back in another order, it does not match
constexpr uint32_t kVersion = 2;              ///< 2: the payload hashed by words

/// What a file begins with; the payload follows: the vertices, the indices, the serialized tree, then
/// the edge map's entries (triangle, info).
struct Header {
    char magic[8];
    uint32_t byteOrder;
    uint32_t version;
    uint64_t vertexFloats;
    uint64_t indexCount;
    uint64_t bvhBytes;
    uint64_t edgeCount;
    float thresholds[6];
    uint64_t payloadHash;
};

struct EdgeEntry {
    int triangle;
    btTriangleInfo info;
};

void ReadThresholds(const btTriangleInfoMap& map, float* out) {
    const float values[6] = {map.m_convexEpsilon,         map.m_planarEpsilon,
                             map.m_equalVertexThreshold,  map.m_edgeDistanceThreshold,
                             map.m_maxEdgeAngleThreshold, map.m_zeroAreaThreshold};
    std::memcpy(out, values, sizeof values);
}

void WriteThresholds(const float* in, btTriangleInfoMap& map) {
    map.m_convexEpsilon = in[0];
    map.m_planarEpsilon = in[1];
    map.m_equalVertexThreshold = in[2];
    map.m_edgeDistanceThreshold = in[3];
    map.m_maxEdgeAngleThreshold = in[4];
    map.m_zeroAreaThreshold = in[5];
}

uint64_t PayloadHash(const char* payload, size_t bytes) { return Fnv1a().AddWords(payload, bytes).Value(); }

/// A 16-byte aligned block for a tree loaded in place, freed with std::free.
std::unique_ptr<unsigned char, void (*)(void*)> AlignedBlock(size_t bytes) {
    const size_t rounded = (std::max<size_t>(bytes, 1) + 15) / 16 * 16;
    return {static_cast<unsigned char*>(std::aligned_alloc(16, rounded)), std::free};
}

/// Writes through a temporary file renamed over `path`, without waiting for the disk: a file cut short
/// by a crash fails its check at the next load and is built again, so a cache need not pay for fsync.
/// False when it cannot be written (a read-only or full data folder: the next start builds again).
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    static std::atomic<unsigned> written{0};
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temporary =
        path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(written.fetch_add(1));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (!ec) return true;
    std::filesystem::remove(temporary, ec);
    return false;
}

/// A file's bytes, read into memory kept for the next file: the block grows to the largest file read
/// and is never zeroed. Only a regular file of at most `limit` bytes is read.
struct ReadBuffer {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
    size_t size = 0;

    bool Read(const std::filesystem::path& path, size_t limit) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        const bool read = ReadOpen(fd, limit);
        ::close(fd);
        return read;
    }

private:
    bool ReadOpen(int fd, size_t limit) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uintmax_t>(st.st_size) > limit)
            return false;
        const size_t expected = static_cast<size_t>(st.st_size);
        if (capacity < expected + 1) {
            bytes.reset(new char[expected + 1]);  // one byte more tells a file that grew meanwhile
            capacity = expected + 1;
        }
        size = 0;
        while (size < capacity) {
            const ssize_t n = ::pread(fd, bytes.get() + size, capacity - size, static_cast<off_t>(size));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            size += static_cast<size_t>(n);
        }
        return size == expected;
    }
};

/// Sizes an edge map for its entries before they go in, so that it is allocated once at the size its
/// inserts would reach (the next power of two) instead of growing and rehashing a dozen times. Bullet
/// keeps the arrays to itself: they are reached through the map's protected members.
struct EdgeMapSizing : btTriangleInfoMap {
    static void Reserve(btTriangleInfoMap& map, int entries) {
        int capacity = 1;
        while (capacity < entries) capacity *= 2;
        (map.*(&EdgeMapSizing::m_valueArray)).reserve(capacity);
        (map.*(&EdgeMapSizing::m_keyArray)).reserve(capacity);
        (map.*(&EdgeMapSizing::growTables))(btHashInt(0));
    }
};

}  // namespace

std::filesystem::path TriangleMeshStore::FileOf(const std::vector<btScalar>& vertices,
                                                const std::vector<int>& indices) const {
    const uint64_t hash = Fnv1a()
                              .AddWords(vertices.data(), vertices.size() * sizeof(btScalar))
                              .AddWords(indices.data(), indices.size() * sizeof(int))
                              .Value();
    return _folder / (Fnv1a::Text(hash) + ".mesh");
}

bool TriangleMeshStore::Load(const std::vector<btScalar>& vertices, const std::vector<int>& indices,
                             Loaded& tree, btTriangleInfoMap& edges) const {
    // One buffer per thread, kept from load to load: a level's meshes are read into memory the level
    // before used, not into fresh pages zeroed for each file.
    thread_local ReadBuffer file;
    if (!file.Read(FileOf(vertices, indices), kMaxFileBytes))
        return false;  // none stored yet, or unreadable: built as if there were none
    const size_t size = file.size;
    Header header;
    if (size < sizeof header) return false;
    std::memcpy(&header, file.bytes.get(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.byteOrder != kByteOrder ||
        header.version != kVersion || header.vertexFloats != vertices.size() ||
        header.indexCount != indices.size() || header.bvhBytes > kMaxFileBytes ||
        header.edgeCount > kMaxFileBytes)
        return false;
    const size_t vertexBytes = vertices.size() * sizeof(btScalar), indexBytes = indices.size() * sizeof(int);
    const size_t edgeBytes = header.edgeCount * sizeof(EdgeEntry);
    if (size != sizeof header + vertexBytes + indexBytes + header.bvhBytes + edgeBytes) return false;
    const char* payload = file.bytes.get() + sizeof header;
    if (PayloadHash(payload, size - sizeof header) != header.payloadHash) return false;
    if (std::memcmp(payload, vertices.data(), vertexBytes) != 0 ||
        std::memcmp(payload + vertexBytes, indices.data(), indexBytes) != 0)
        return false;  // other triangles with the same name
    auto buffer = AlignedBlock(header.bvhBytes);
    if (!buffer) return false;
    std::memcpy(buffer.get(), payload + vertexBytes + indexBytes, header.bvhBytes);
    btOptimizedBvh* bvh =
        btOptimizedBvh::deSerializeInPlace(buffer.get(), static_cast<unsigned>(header.bvhBytes), false);
    if (!bvh) return false;
    const char* entries = payload + vertexBytes + indexBytes + header.bvhBytes;
    WriteThresholds(header.thresholds, edges);
    EdgeMapSizing::Reserve(edges, static_cast<int>(header.edgeCount));
    for (uint64_t i = 0; i < header.edgeCount; ++i) {
        EdgeEntry entry;
        std::memcpy(&entry, entries + i * sizeof entry, sizeof entry);
        edges.insert(entry.triangle, entry.info);
    }
    tree.buffer = std::move(buffer);
    tree.bvh = bvh;
    return true;
}

void TriangleMeshStore::Save(const std::vector<btScalar>& vertices, const std::vector<int>& indices,
                             const btOptimizedBvh& bvh, const btTriangleInfoMap& edges) const {
    const unsigned bvhBytes = bvh.calculateSerializeBufferSize();
    auto serialized = AlignedBlock(bvhBytes);
    if (!serialized || !bvh.serializeInPlace(serialized.get(), bvhBytes, false)) return;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.byteOrder = kByteOrder;
    header.version = kVersion;
    header.vertexFloats = vertices.size();
    header.indexCount = indices.size();
    header.bvhBytes = bvhBytes;
    header.edgeCount = static_cast<uint64_t>(edges.size());
    ReadThresholds(edges, header.thresholds);
    std::string bytes(sizeof header, '\0');
    bytes.append(reinterpret_cast<const char*>(vertices.data()), vertices.size() * sizeof(btScalar));
    bytes.append(reinterpret_cast<const char*>(indices.data()), indices.size() * sizeof(int));
    bytes.append(reinterpret_cast<const char*>(serialized.get()), bvhBytes);
    for (int i = 0; i < edges.size(); ++i) {
        EdgeEntry entry{};
        entry.triangle = edges.getKeyAtIndex(i).getUid1();
        entry.info = *edges.getAtIndex(i);
        bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    }
    header.payloadHash = PayloadHash(bytes.data() + sizeof header, bytes.size() - sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    if (WriteWhole(FileOf(vertices, indices), bytes)) Trim();
}

void TriangleMeshStore::Trim() const {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, ec))
        if (entry.path().extension() == ".mesh") files.emplace_back(entry.last_write_time(ec), entry.path());
    if (files.size() <= kMaxFiles) return;
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + kMaxFiles < files.size(); ++i) std::filesystem::remove(files[i].second, ec);
}

}  // namespace sleigh

#include "platform/physics/TriangleMeshStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshData.h"

namespace sleigh {
namespace {

constexpr float kDt = 0.02f;

// A wavy slope of small triangles: a ball rolling down it meets many seams, where the edge map matters.
MeshData WavySlope(float waves) {
    MeshData mesh;
    constexpr int kColumns = 8, kRows = 120;
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c) {
            const float x = (static_cast<float>(c) - kColumns * 0.5f) * 0.5f,
                        z = static_cast<float>(r) * 0.5f;
            mesh.positions.push_back({x, -0.3f * z + 0.2f * std::sin(waves * z), z});
        }
    const auto at = [](int c, int r) { return uint32_t(r * (kColumns + 1) + c); };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            mesh.indices.insert(mesh.indices.end(), {at(c, r), at(c, r + 1), at(c + 1, r)});
            mesh.indices.insert(mesh.indices.end(), {at(c + 1, r), at(c, r + 1), at(c + 1, r + 1)});
        }
    return mesh;
}

struct Rolled {
    std::vector<float> trace;  ///< the ball's position after every step
    uint64_t storeLoads = 0;
};

/// A ball rolled down the slope for a few seconds, the mesh kept in `folder` (none: not kept).
Rolled Roll(const MeshData& slope, const std::filesystem::path& folder) {
    PhysicsWorld world;
    if (!folder.empty()) world.TriangleMeshes().KeepBuiltMeshesIn(folder);
    BodyDesc ground;
    ground.shape.kind = ShapeKind::Mesh;
    ground.shape.mesh = &slope;
    world.Add(ground);
    BodyDesc ball;
    ball.type = BodyType::Dynamic;
    ball.position = {0.3f, 1.0f, 1.0f};
    const BodyId id = world.Add(ball);
    Rolled rolled;
    for (int i = 0; i < 200; ++i) {
        world.Step(kDt);
        const Vec3 p = world.Position(id);
        rolled.trace.insert(rolled.trace.end(), {p.x, p.y, p.z});
    }
    rolled.storeLoads = world.TriangleMeshes().StoreLoads();
    return rolled;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class TriangleMeshStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("mesh-store-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path OnlyFile() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::filesystem::path() : files.front();
    }
    std::filesystem::path folder;
};

// A mesh built once is loaded at the next build of the same triangles, and plays exactly as built.
TEST_F(TriangleMeshStoreTest, AStoredMeshLoadsAndPlaysBitForBitAsBuilt) {
    const MeshData slope = WavySlope(1.3f);
    const Rolled alone = Roll(slope, {});
    const Rolled first = Roll(slope, folder);
    const Rolled again = Roll(slope, folder);
    EXPECT_EQ(first.storeLoads, 0u);
    EXPECT_EQ(again.storeLoads, 1u);
    EXPECT_TRUE(SameBits(first.trace, alone.trace));
    EXPECT_TRUE(SameBits(again.trace, alone.trace));
    EXPECT_GT(alone.trace[alone.trace.size() - 1], 10.0f) << "the ball rolled down the slope";
}

// A file that is cut short, longer, damaged, empty or of other triangles is passed over: the mesh is built as
// if none were stored, plays the same, and the file is written again for the next start.
TEST_F(TriangleMeshStoreTest, AFileThatCannotBeUsedIsBuiltAgainAndReplaced) {
    const MeshData slope = WavySlope(1.3f);
    const Rolled alone = Roll(slope, {});
    const auto other = folder / "other";
    Roll(WavySlope(0.7f), other);  // the same sizes, other heights
    std::filesystem::path otherFile;
    for (const auto& entry : std::filesystem::directory_iterator(other)) otherFile = entry.path();
    std::ifstream otherIn(otherFile, std::ios::binary);
    const std::string otherBytes{std::istreambuf_iterator<char>(otherIn), {}};
    Roll(slope, folder);
    std::filesystem::remove_all(other);
    const std::filesystem::path file = OnlyFile();
    std::ifstream in(file, std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), {}};
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"a byte more", good + "x"},
        {"a byte changed", flipped},
        {"empty", ""},
        {"other triangles", otherBytes},
    };
    ASSERT_FALSE(cases[4].bytes.empty());
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        const Rolled damaged = Roll(slope, folder);
        EXPECT_EQ(damaged.storeLoads, 0u) << c.name;
        EXPECT_TRUE(SameBits(damaged.trace, alone.trace)) << c.name;
        EXPECT_EQ(Roll(slope, folder).storeLoads, 1u) << c.name << ": written again";
    }
}

}  // namespace
}  // namespace sleigh

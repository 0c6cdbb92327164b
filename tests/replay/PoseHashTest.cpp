#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TestSupport.h"
#include "app/HeadlessPlay.h"
#include "app/RunTape.h"
#include "replay/PoseHash.h"

namespace sleigh {
namespace {

/// Plays one level with the bot and returns the pose hash after every kPoseCheckFrames-th frame.
std::vector<uint64_t> PoseHashesOfALevel(uint64_t seed, const std::filesystem::path& dataDir) {
    sleigh::testing::RemoveTree(dataDir);
    std::string error;
    auto play = HeadlessPlay::Open(CommandLine::HeadlessAutoplay(1, seed, dataDir.string()), error);
    EXPECT_TRUE(play) << error;
    if (!play) return {};
    play->Start();
    std::vector<uint64_t> hashes;
    play->Play(60L * 60 * 5, [&] {
        if (play->GetEngine().time.frameCount % RunTape::kPoseCheckFrames == 0) hashes.push_back(PoseHash());
    });
    play.reset();
    sleigh::testing::RemoveTree(dataDir);
    return hashes;
}

TEST(PoseHashTest, TheSameSeedPlaysTheSamePosesAtEveryCheck) {
    const auto dir = sleigh::testing::TempPath("pose-hash-determinism");
    const std::vector<uint64_t> first = PoseHashesOfALevel(3, dir);
    const std::vector<uint64_t> second = PoseHashesOfALevel(3, dir);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "the runs part at frame " << (i + 1) * RunTape::kPoseCheckFrames;
    // The hash follows the herd as it moves: nearly every check sees new poses.
    EXPECT_GT(std::set<uint64_t>(first.begin(), first.end()).size(), first.size() * 3 / 4);
}

}  // namespace
}  // namespace sleigh

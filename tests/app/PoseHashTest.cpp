/*
 * Plays one level twice with the same seed, at a fixed time step and each time from an emptied
 * data folder, and compares the pose hashes taken at regular frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TestSupport.h"
#include "app/GameSession.h"
#include "app/PoseHash.h"
#include "app/RunDriver.h"
#include "app/RunTape.h"
#include "platform/core/Clock.h"

namespace sleigh {
namespace {

/// Plays one level with the bot and returns the pose hash after every kPoseCheckFrames-th frame.
std::vector<uint64_t> PoseHashesOfALevel(uint64_t seed, const std::filesystem::path& dataDir) {
    std::filesystem::remove_all(dataDir);
    std::string error;
    auto session = GameSession::Create(CommandLine::HeadlessAutoplay(1, seed, dataDir.string()), error);
    EXPECT_TRUE(session) << error;
    if (!session) return {};
    Engine& engine = session->GetEngine();
    RunDriver driver(*session, nullptr);
    engine.SetInputSource(&driver.Input());
    ManualClock clock(1.0 / 60.0);
    session->Start();
    std::vector<uint64_t> hashes;
    // The frame limit, 18000 or five minutes of game time, ends a run that the driver never
    // finishes.
    while (!driver.Finished() && engine.time.frameCount < 60L * 60 * 5) {
        engine.RunFrame(clock);
        driver.AfterFrame();
        if (engine.time.frameCount % RunTape::kPoseCheckFrames == 0) hashes.push_back(PoseHash());
    }
    // The driver is destroyed before the session, so the engine must let go of its input first.
    engine.SetInputSource(nullptr);
    std::filesystem::remove_all(dataDir);
    return hashes;
}

TEST(PoseHashTest, TheSameSeedPlaysTheSamePosesAtEveryCheck) {
    const auto dir = sleigh::testing::TempPath("pose-hash-determinism");
    const std::vector<uint64_t> first = PoseHashesOfALevel(3, dir);
    const std::vector<uint64_t> second = PoseHashesOfALevel(3, dir);
    // Equal lengths are needed before the loop indexes both lists.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "the runs part at frame " << (i + 1) * RunTape::kPoseCheckFrames;
    // The hash follows the herd as it moves: nearly every check sees new poses.
    EXPECT_GT(std::set<uint64_t>(first.begin(), first.end()).size(), first.size() * 3 / 4);
}

}  // namespace
}  // namespace sleigh

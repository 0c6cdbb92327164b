/*
 * Checks a recorded path as text and as a file: it must read back exactly, be followed between its
 * samples, and be refused with a telling error when damaged. ToText and Parse are tested as a pair
 * in memory first, then Save and Load on a real folder, including the temporaries that killed
 * saves leave. Most tests start from the same small three-pose track.
 */
#include "progress/GhostTrack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "TestSupport.h"

namespace sleigh {
namespace {

// The damaged-file cases search for these very numbers in the written text, so a value changed
// here must be changed there too.
GhostTrack ThreePoses() {
    GhostTrack track;
    track.scene = 4;
    track.result = {21, 3, 0};
    track.sampleSeconds = 0.5f;
    track.poses = {{0.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 10.0f}, {1.5f, -0.25f, 20.0f}};
    return track;
}

TEST(GhostTrackTest, ATrackReadsBackAsWrittenAndIsFollowedBetweenItsSamples) {
    const GhostTrack track = ThreePoses();
    std::string error;
    const auto read = GhostTrack::Parse(track.ToText(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->scene, 4);
    EXPECT_EQ(read->result.herd, 21);
    EXPECT_EQ(read->result.step, 3);
    EXPECT_FLOAT_EQ(read->sampleSeconds, 0.5f);
    EXPECT_EQ(read->poses, track.poses);

    struct Case {
        double seconds;
        Vec3 pose;
    };
    // Samples are 0.5 s apart, so 0.25 s is halfway from the first pose to the second: y = (1 + 2)
    // / 2 = 1.5 and z = 5. Likewise 0.75 s gives y = (2 - 0.25) / 2 = 0.875. Times before the
    // start or past the last sample at 1 s hold the end poses.
    for (const Case c : {Case{-1.0, {0.0f, 1.0f, 0.0f}}, Case{0.25, {0.0f, 1.5f, 5.0f}},
                         Case{0.75, {0.75f, 0.875f, 15.0f}}, Case{9.0, {1.5f, -0.25f, 20.0f}}}) {
        const Vec3 at = track.PoseAt(c.seconds);
        EXPECT_NEAR(Vec3::Distance(at, c.pose), 0.0f, 1e-5f) << c.seconds << " s";
    }
}

// Every coordinate, however it prints (whole, tiny, negative zero, the most digits a float needs), reads
// back as the very float recorded, so a ghost follows the recorded path exactly.
TEST(GhostTrackTest, EveryCoordinateReadsBackBitForBit) {
    GhostTrack track = ThreePoses();
    track.poses = {{-0.0f, 1e-5f, 123456.789f}, {0.1f, -999999.9f, 1.17549435e-38f}, {3.0f, 2.5e-7f, -7.0f}};
    // A fixed seed, so that a failing pose comes up again on the next run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-5000.0f, 5000.0f);
    for (int i = 0; i < 500; ++i)
        track.poses.push_back({coordinate(random), coordinate(random), coordinate(random)});
    std::string error;
    const auto read = GhostTrack::Parse(track.ToText(), error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->poses.size(), track.poses.size());
    for (size_t i = 0; i < track.poses.size(); ++i) {
        const Vec3 w = track.poses[i], r = read->poses[i];
        const float written[3] = {w.x, w.y, w.z}, back[3] = {r.x, r.y, r.z};
        // Compares bytes, since == holds -0.0f and 0.0f equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(written, back, sizeof written), 0) << "pose " << i;
    }
}

TEST(GhostTrackTest, ADamagedOrForeignFileIsRefusedNamingWhatIsWrong) {
    const std::string good = ThreePoses().ToText();
    // Changes the first match only. If `from` is not in the text, find gives npos and replace
    // throws, so a case cannot quietly test the undamaged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // Apart from the cut and the oversized text, each case stays valid JSON with one thing wrong,
    // so the refusal comes from the check it names. Poses count from zero: "pose 1" is the second.
    // The oversized text is only spaces, so an error about its size shows that the size is tested
    // before parsing.
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "not a JSON object"},
        {"another format", replaced("sleighride ghost", "sleighride input recording"), "not a ghost"},
        {"a later version", replaced("\"version\": 1", "\"version\": 2"), "not a ghost"},
        {"no herd", replaced("\"herd\": 21", "\"herds\": 21"), "\"herd\""},
        {"a negative step", replaced("\"step\": 3", "\"step\": -3"), "\"step\""},
        {"no sample step", replaced("\"sampleSeconds\": 0.5", "\"sampleSeconds\": 0"), "\"sampleSeconds\""},
        {"a pose of two numbers", replaced("[0.0, 2.0, 10.0]", "[0.0, 2.0]"), "pose 1"},
        {"a pose out of range", replaced("[0.0, 2.0, 10.0]", "[0.0, 2.0, 1e30]"), "pose 1"},
        {"no poses", replaced("\"poses\": [", "\"poses\": [], \"x\": ["), "\"poses\""},
        {"too large", std::string(GhostTrack::kMaxFileBytes + 1, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(GhostTrack::Parse(c.text, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(GhostTrackTest, SavingReplacesTheFileWholeAndLeavesNoTemporary) {
    const auto dir = testing::TempPath("ghost-track-test");
    sleigh::testing::RemoveTree(dir);
    const auto file = GhostTrack::FileFor(dir, 4);
    GhostTrack track = ThreePoses();
    std::string error;
    // The folder does not exist yet at this point, so the first save also has to make it.
    ASSERT_TRUE(track.Save(file, error)) << error;
    track.result.herd = 30;
    // The second track is shorter than the first, so any rest of the old file would show up in the
    // reading.
    track.poses.resize(1);
    ASSERT_TRUE(track.Save(file, error)) << error;
    const auto read = GhostTrack::Load(file, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->result.herd, 30);
    EXPECT_EQ(read->poses.size(), 1u);
    // Counts every regular file in the folder, so a temporary left under any name would be
    // noticed.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);

    // A temporary left by a killed save goes; one of a live writer stays.
    const auto dead = std::filesystem::path(file.string() + ".tmp-999999999");
    // The number after ".tmp-" is the writer's process id. 999999999 is above what Linux hands
    // out, so no such process can exist, while process 1 runs as long as the system does.
    const auto live = std::filesystem::path(file.string() + ".tmp-1");
    std::ofstream(dead) << "{";
    std::ofstream(live) << "{";
    GhostTrack::RemoveStaleTemporaries(dir);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live)) << "process 1 is alive";
    sleigh::testing::RemoveTree(dir);
}

}  // namespace
}  // namespace sleigh

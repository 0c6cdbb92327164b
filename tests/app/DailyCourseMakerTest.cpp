/*
 * Checks that a date and the shipped content settle a daily course: its difficulty by its place in
 * the week, its seed, and the bytes of its scene file. The first test asks for recipes alone and
 * writes no file. The others share a fixture that gives each test an empty folder, where a maker
 * keeps its scenes under daily/, named by date. SceneFile hands back the path, or an empty string
 * with the reason in its error argument.
 */
#include "app/DailyCourseMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "levelgen/LevelManifest.h"
#include "platform/content/ContentLimits.h"
#include "platform/core/Hash.h"
#include "platform/core/TextFile.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = SLEIGH_CONTENT_DIR;

TEST(DailyCourseMakerTest, TheWeekGoesFromTheThirdShippedLevelToTheHardest) {
    const LevelManifest shipped = LevelManifest::Load(kContent / "levels/manifest.json");
    const float easiest = shipped.levels[2].recipe.difficulty;
    float hardest = 0.0f;
    // The maximum is taken over the whole manifest, so the test does not rely on the hardest level
    // being the last.
    for (const auto& level : shipped.levels) hardest = std::max(hardest, level.recipe.difficulty);
    float before = -1.0f;
    // 2027-01-04 is a Monday. Each day must be strictly harder than the one before, and after the
    // loop `before` still holds Sunday's difficulty for the check against the hardest level.
    for (const char* day :
         {"2027-01-04", "2027-01-05", "2027-01-06", "2027-01-07", "2027-01-08", "2027-01-09", "2027-01-10"}) {
        const LevelRecipe recipe = DailyCourseMaker::RecipeFor(*DailyDate::Parse(day), shipped);
        EXPECT_GT(recipe.difficulty, before) << day;
        EXPECT_EQ(recipe.seed, DailyDate::Parse(day)->Seed());
        before = recipe.difficulty;
    }
    // The next Monday: the climb starts over instead of going on from Sunday.
    EXPECT_FLOAT_EQ(DailyCourseMaker::RecipeFor(*DailyDate::Parse("2027-01-11"), shipped).difficulty,
                    easiest);
    EXPECT_FLOAT_EQ(before, hardest);
}

class DailyCourseFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::RemoveTree(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { testing::RemoveTree(_dir); }
    static std::string Hash(const fs::path& file) {
        return Fnv1a::Text(Fnv1a().Add(TextFile::ReadText(file, ContentLimits::kMaxFileBytes)).Value());
    }
    fs::path _dir = testing::TempPath("daily-course-files-test");
};

// The same date gives the same course on every device: the scene's bytes are pinned here. When the
// generator, the segment library or the course templates change on purpose, the shipped levels change
// with them (tools/build-levels.sh) and so does this course: put its new hash here.
TEST_F(DailyCourseFilesTest, ADateGivesItsOwnCourseByteForByte) {
    DailyCourseMaker maker(kContent, _dir, DailyDate::Parse("2027-01-04"), true);
    // Has to come before Today(): once that has been called, DayGiven() holds a day.
    EXPECT_FALSE(maker.DayGiven()) << "not asked yet";
    EXPECT_EQ(maker.Today(), "2027-01-04");
    EXPECT_EQ(maker.DayGiven()->Text(), "2027-01-04");
    EXPECT_TRUE(maker.StartsOnDailyCourse());
    std::string error;
    const std::string monday = maker.SceneFile("2027-01-04", error);
    ASSERT_FALSE(monday.empty()) << error;
    EXPECT_EQ(fs::path(monday), _dir / "daily" / "2027-01-04.json");
    EXPECT_EQ(Hash(monday), "6af6a4cb261acd4a");
    const std::string mondayBytes = TextFile::ReadText(monday, ContentLimits::kMaxFileBytes);
    EXPECT_NE(mondayBytes.find("\"type\": \"LevelTheme\""), std::string::npos)
        << "dressed in a shipped theme";
    const std::string tuesday = maker.SceneFile("2027-01-05", error);
    ASSERT_FALSE(tuesday.empty()) << error;
    EXPECT_NE(Hash(tuesday), Hash(_dir / "daily" / "2027-01-04.json")) << "another day, another course";
    // Another device (a maker of its own in another folder) makes the same bytes.
    const fs::path other = _dir / "other";
    // Given no day of its own, this maker still makes the course of a date it is asked for. Its
    // folder lies inside _dir, so TearDown removes it too.
    DailyCourseMaker elsewhere(kContent, other, std::nullopt, false);
    EXPECT_FALSE(elsewhere.StartsOnDailyCourse());
    EXPECT_EQ(TextFile::ReadText(elsewhere.SceneFile("2027-01-04", error), ContentLimits::kMaxFileBytes),
              mondayBytes);
}

TEST_F(DailyCourseFilesTest, ADamagedOrMissingCourseIsMadeAgainAndOldDaysGo) {
    DailyCourseMaker maker(kContent, _dir, std::nullopt, false);
    std::string error;
    const fs::path old = _dir / "daily" / "2027-01-03.json";
    const fs::path kept = _dir / "daily" / "notes.json";
    fs::create_directories(old.parent_path());
    std::ofstream(old) << "{}";
    std::ofstream(kept) << "{}";
    const fs::path file = maker.SceneFile("2027-01-04", error);
    ASSERT_FALSE(file.empty()) << error;
    const std::string made = Hash(file);
    EXPECT_FALSE(fs::exists(old)) << "another day's course is not kept";
    EXPECT_TRUE(fs::exists(kept)) << "only files named as a day's course are removed";
    for (const char* damage : {"truncated", "changed", "removed"}) {
        if (std::string(damage) == "removed") {
            fs::remove(file);
        } else {
            std::string bytes = TextFile::ReadText(file, ContentLimits::kMaxFileBytes);
            if (std::string(damage) == "truncated") bytes.resize(bytes.size() / 2);
            // Flipping the lowest bit keeps the length: '4' (0x34) becomes '5' (0x35), for
            // example. The file's size cannot give this damage away.
            if (std::string(damage) == "changed") bytes[bytes.size() / 2] ^= 1;
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        }
        // The same maker serves each round, so it has to look at the file again instead of relying
        // on its earlier answer.
        EXPECT_EQ(maker.SceneFile("2027-01-04", error), file.string()) << damage;
        EXPECT_EQ(Hash(file), made) << damage;
    }
}

TEST_F(DailyCourseFilesTest, ACourseThatCannotBeMadeSaysWhy) {
    std::ofstream(_dir / "daily") << "a file where the folder goes";
    DailyCourseMaker maker(kContent, _dir, std::nullopt, false);
    std::string error;
    EXPECT_TRUE(maker.SceneFile("2027-01-04", error).empty());
    EXPECT_FALSE(error.empty());
    error.clear();
    // The folder is still blocked by the file above, yet the message must be about the date, so
    // the text is checked before the folder matters.
    EXPECT_TRUE(maker.SceneFile("../../etc/passwd", error).empty());
    EXPECT_NE(error.find("is not a date"), std::string::npos) << error;
    // Uses another data folder, so the blocked daily/ cannot be the cause: only the content is
    // missing.
    DailyCourseMaker noContent(_dir / "missing", _dir / "data", std::nullopt, false);
    error.clear();
    EXPECT_TRUE(noContent.SceneFile("2027-01-04", error).empty());
    EXPECT_NE(error.find("manifest.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace sleigh

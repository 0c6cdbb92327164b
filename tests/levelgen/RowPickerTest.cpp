/*
 * Checks how a row of course shapes is chosen for a level recipe. A picker is built from the
 * shipped segment library, a recipe and a random service seeded from it; Pick returns the row,
 * while MiddleCount and GapCount tell what that row had to reach. The tests compare the row with
 * those counts and with the rules each shape carries. A small library without gaps then shows the
 * error given when no row fits.
 */
#include "levelgen/RowPicker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "levelgen/LevelRecipe.h"

namespace sleigh {
namespace {

// The library is loaded at the first call and kept until the program ends, so the ShapeSpec
// pointers in a picked row stay valid and can be compared by address.
const SegmentLibrary& Library() {
    static const SegmentLibrary library =
        SegmentLibrary::Load(std::filesystem::path(SLEIGH_CONTENT_DIR) / "levels/segments.json");
    return library;
}

// Over recipes with and without their own counts, every row picked starts with a first shape, ends
// with a last one, holds the middle count with at least the gaps asked, and each shape may follow the lip
// before it, is allowed at the difficulty and is not the one before it again.
TEST(RowPickerTest, ARowFollowsTheLipsTheDifficultyAndTheCountsOfItsRecipe) {
    // A segments value of 0 and a gaps value of -1 leave that count to the picker; other values
    // are the recipe's own and are checked exactly below.
    const LevelRecipe recipes[] = {
        {"Level1", 3, 0.0f, 0, -1}, {"Level1", 4, 0.0f, 0, 1},   {"Level5", 5, 0.4f, 0, -1},
        {"Level9", 6, 0.75f, 3, 2}, {"Level12", 7, 1.0f, 0, -1},
    };
    for (const LevelRecipe& recipe : recipes) {
        SCOPED_TRACE(recipe.name + " seed " + std::to_string(recipe.seed));
        RandomService random(recipe.seed);
        RowPicker picker(Library(), recipe, random);
        const std::vector<const ShapeSpec*> row = picker.Pick();
        const int middle = picker.MiddleCount();
        ASSERT_EQ(static_cast<int>(row.size()), middle + 2);
        EXPECT_EQ(row.front()->place, ShapeSpec::Place::FIRST);
        EXPECT_EQ(row.back()->place, ShapeSpec::Place::LAST);
        int gaps = 0;
        for (size_t i = 1; i < row.size(); ++i) {
            SCOPED_TRACE(row[i]->name);
            EXPECT_TRUE(row[i]->Follows(row[i - 1]->lip));
            EXPECT_NE(row[i], row[i - 1]);
            // The small margin on both bounds keeps a shape whose range ends right at the
            // difficulty from failing through float rounding.
            EXPECT_LE(row[i]->from, recipe.difficulty + 1e-4f);
            EXPECT_GE(row[i]->to + 1e-4f, recipe.difficulty);
            if (i + 1 < row.size()) {
                EXPECT_EQ(row[i]->place, ShapeSpec::Place::MIDDLE);
            }
            gaps += row[i]->hasGap ? 1 : 0;
        }
        // The gap count is a lower bound, so a row may hold more gaps than asked.
        EXPECT_GE(gaps, picker.GapCount(middle));
        if (recipe.segments > 0) {
            EXPECT_EQ(middle, recipe.segments);
        }
        if (recipe.gaps >= 0) {
            EXPECT_EQ(picker.GapCount(middle), recipe.gaps);
        }
    }
}

TEST(RowPickerTest, HarderRecipesAskForMoreSegmentsAndGaps) {
    const LevelRecipe easy{"Level1", 1, 0.0f}, hard{"Level12", 1, 1.0f};
    RandomService random(1);
    const RowPicker a(Library(), easy, random), b(Library(), hard, random);
    EXPECT_LT(a.MiddleCount(), b.MiddleCount());
    EXPECT_EQ(a.GapCount(a.MiddleCount()), 0);
    EXPECT_GE(b.GapCount(b.MiddleCount()), 3);
}

TEST(RowPickerTest, ALibraryWithNoRowForTheRecipeNamesTheLevelAndTheCounts) {
    // The only middle shape here has no gap, so one segment with one gap cannot be met, whatever
    // the random choice.
    const SegmentLibrary noGaps = SegmentLibrary::Parse(R"({"shapes": [
        {"name": "start", "place": "first", "pieces": [{"length": 50, "angle": -10}]},
        {"name": "roller", "pieces": [{"length": 50, "angle": -10}]},
        {"name": "outro", "place": "last", "pieces": [{"length": 50, "angle": -10}]}]})",
                                                        "nogaps.json");
    RandomService random(1);
    const LevelRecipe recipe{"Level3", 1, 0.5f, 1, 1};
    try {
        RowPicker(noGaps, recipe, random).Pick();
        // Reached only when Pick returns; without it a missing exception would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Level3: no row of 1 segments with 1 gaps can be built from the library at this "
                     "difficulty");
    }
}

}  // namespace
}  // namespace sleigh

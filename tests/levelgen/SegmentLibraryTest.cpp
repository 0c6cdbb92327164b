/*
 * Parses the JSON texts the level generator works from: the segment library, the level manifest
 * and the theme book. Good texts are read field by field, with defaults for what they leave out;
 * broken ones must throw a runtime_error whose message leads to the faulty entry. The manifest is
 * also written back as text and turned into a build list. Because theme names can only be checked
 * against a theme book, that step is a separate call after both have been parsed.
 */
#include <gtest/gtest.h>

#include <string>

#include "levelgen/LevelManifest.h"
#include "levelgen/SegmentLibrary.h"
#include "levelgen/ThemeBook.h"

namespace sleigh {
namespace {

// A pair such as [40, 60] gives the value at difficulty 0 and at 1, and a single number holds for
// the whole range. The track thickness, the lip of "start" and its entry angle are left out so
// that their defaults can be checked.
const char* const kLibrary = R"({"step": 4, "jitter": 0.1, "final": 120,
  "track": {"width": 10, "friction": 0.1},
  "shapes": [
    {"name": "start", "place": "first", "pieces": [{"length": 50, "angle": -10}]},
    {"name": "gap", "from": 0.2, "weight": 3, "follows": ["rim"], "lip": "jump", "flight": ["air", "weak"],
     "gap": {"width": [40, 60], "drop": 8}, "entry": -5,
     "pieces": [{"length": [100, 80], "angle": [-12, -20], "gate": "valley"}]},
    {"name": "outro", "place": "last", "pieces": [{"length": 60, "angle": -20}]}
  ]})";

TEST(SegmentLibraryTest, ShapesAreReadWithTheirRangesOverDifficulty) {
    const SegmentLibrary library = SegmentLibrary::Parse(kLibrary, "segments.json");
    EXPECT_FLOAT_EQ(library.step, 4.0f);
    EXPECT_FLOAT_EQ(library.jitter, 0.1f);
    EXPECT_FLOAT_EQ(library.finalLength, 120.0f);
    EXPECT_FLOAT_EQ(library.track.width, 10.0f);
    EXPECT_FLOAT_EQ(library.track.thickness, 3.0f);  // not given: the default
    ASSERT_EQ(library.shapes.size(), 3u);
    const ShapeSpec* gap = library.Find("gap");
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->place, ShapeSpec::Place::MIDDLE);
    // The "flight" list becomes two separate flags, one for each word it may hold.
    EXPECT_TRUE(gap->IsGap() && gap->airGate && gap->weakGate);
    // The name tested is the lip of the shape before. "jump" is this shape's own lip and not in
    // its "follows" list, so the shape cannot come after another like itself.
    EXPECT_TRUE(gap->Follows("rim"));
    EXPECT_FALSE(gap->Follows("jump"));
    // Halfway between 40 and 60 is 50; the drop on the next line is a single number and stays 8 at
    // full difficulty.
    EXPECT_FLOAT_EQ(gap->gapWidth.At(0.5f), 50.0f);
    EXPECT_FLOAT_EQ(gap->gapDrop.At(1.0f), 8.0f);
    // A range may also fall as difficulty rises: 100 + 0.25 * (80 - 100) = 95.
    EXPECT_FLOAT_EQ(gap->pieces[0].length.At(0.25f), 95.0f);
    EXPECT_FLOAT_EQ(gap->pieces[0].angle.At(1.0f), -20.0f);
    EXPECT_EQ(gap->pieces[0].gate, "valley");
    EXPECT_FLOAT_EQ(gap->entry.At(0.0f), -5.0f);
    EXPECT_FLOAT_EQ(library.Find("start")->entry.At(1.0f), -10.0f);  // the first piece's angle
    EXPECT_EQ(library.Find("start")->lip, "flat");
    // An unknown name gives null and no exception, so a caller has to check the result.
    EXPECT_EQ(library.Find("missing"), nullptr);
}

TEST(SegmentLibraryTest, AFaultNamesTheFileTheShapeAndTheField) {
    // Each text is paired with a part of the message it must cause. Pieces are counted from 1 in
    // messages, and a fault inside a gap or a piece is reported with the shape around it, so the
    // author can find the line.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {"{\"shapes\": [", "segments.json: not JSON"},
        {R"({"shapes": [{"name": "a", "place": "first", "pieces": [{"length": 5, "angle": 0}]}]})",
         "needs a shape with \"place\": \"last\""},
        {R"({"shapes": [{"name": "a", "pieces": [{"length": "long", "angle": 0}]}]})",
         "shape \"a\": piece 1: field \"length\" must be a number or [easy, hard]"},
        {R"({"shapes": [{"name": "a", "pieces": [{"length": 5, "angle": 95}]}]})",
         "shape \"a\": piece 1: field \"angle\" must lie between -89 and 89"},
        {R"({"shapes": [{"name": "a", "pieces": []}]})", "shape \"a\": field \"pieces\" must be a list"},
        {R"({"shapes": [{"name": "a", "place": "side", "pieces": [{"length": 5, "angle": 0}]}]})",
         "shape \"a\": field \"place\" must be"},
        {R"({"shapes": [{"name": "a", "gap": {"drop": 3}, "pieces": [{"length": 5, "angle": 0}]}]})",
         "shape \"a\": gap: field \"width\" is missing"},
        {R"({"shapes": [{"name": "a", "gap": {"width": 9, "kind": "wide"}, "pieces": [{"length": 5, "angle": 0}]}]})",
         "shape \"a\": gap: field \"kind\" must be \"speed\" or \"dive\", not \"wide\""},
        {R"({"shapes": [{"name": "a", "flight": ["sky"], "pieces": [{"length": 5, "angle": 0}]}]})",
         "field \"flight\" may hold only \"air\" and \"weak\", not \"sky\""},
        {R"({"jitter": 0.7, "shapes": []})", "field \"jitter\" must lie in [0, 0.5)"},
        {R"({"largestHerd": 2, "shapes": []})",
         "field \"largestHerd\" must be at least the herd a run starts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SegmentLibrary::Parse(c.text, "segments.json");
            // Records a failure and goes on, so one text that is wrongly accepted does not hide
            // the results of the cases after it.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // Only a part is searched for, which leaves the rest of the wording free to change.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// A generated level needs a name, a seed, a difficulty and a theme, while a hand-made one needs
// only its scene. The broken texts below leave out or spoil one of these at a time.
TEST(LevelManifestTest, LevelsAreGeneratedFromARecipeOrHandMade) {
    const LevelManifest manifest = LevelManifest::Parse(R"({"levels": [
        {"scene": "scenes/level1.json", "name": "Level1", "seed": 11, "difficulty": 0.25, "segments": 3, "gaps": 2,
         "theme": "ice"},
        {"scene": "scenes/level2.json", "handMade": true}]})",
                                                        "manifest.json");
    // The text names neither a library nor a theme file, so both paths come from the defaults.
    EXPECT_EQ(manifest.library, "levels/segments.json");
    ASSERT_EQ(manifest.levels.size(), 2u);
    EXPECT_EQ(manifest.levels[0].recipe.name, "Level1");
    EXPECT_EQ(manifest.levels[0].recipe.seed, 11u);
    EXPECT_FLOAT_EQ(manifest.levels[0].recipe.difficulty, 0.25f);
    EXPECT_EQ(manifest.levels[0].recipe.segments, 3);
    EXPECT_EQ(manifest.levels[0].recipe.gaps, 2);
    EXPECT_EQ(manifest.levels[0].recipe.theme, "ice");
    EXPECT_EQ(manifest.themes, "levels/themes.json");
    EXPECT_TRUE(manifest.levels[1].handMade);
    // The ranges are tried just outside or well outside their ends: a seed of -1, a difficulty of
    // 2 where 1 is the highest, and a gaps count of -1, which is refused when written in the file.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"levels": [{"scene": "a.json", "seed": 1, "difficulty": 0}]})", "level 1: field \"name\""},
        {R"({"levels": [{"scene": "a.json", "name": "A", "seed": -1, "difficulty": 0}]})", "field \"seed\""},
        {R"({"levels": [{"scene": "a.json", "name": "A", "seed": 1, "difficulty": 2}]})",
         "field \"difficulty\" must lie in [0, 1]"},
        {R"({"levels": [{"scene": "a.json", "handMade": true}, {"scene": "a.json", "handMade": true}]})",
         "scene a.json is listed twice"},
        {R"({"levels": {}})", "field \"levels\""},
        {R"({"levels": [{"scene": "a.json", "name": "A", "seed": 1, "difficulty": 0, "gaps": -1}]})",
         "field \"gaps\" must be a whole number"},
        {R"({"levels": [{"scene": "a.json", "name": "A", "seed": 1, "difficulty": 0}]})",
         "level 1 (A): field \"theme\" must name the level's theme"},
        {R"({"levels": [{"scene": "a.json", "name": "A", "seed": 1, "difficulty": 0, "theme": 3}]})",
         "level 1 (A): field \"theme\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            LevelManifest::Parse(c.text, "manifest.json");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // The file name must be in the message as well, since the expected parts name only the
            // level and the field.
            EXPECT_NE(std::string(e.what()).find("manifest.json"), std::string::npos) << e.what();
        }
    }
}

TEST(LevelManifestTest, TheToolWritesTheManifestAsItIsKeptAndTheBuildListFromIt) {
    // Level1 gives gaps without segments and Level3 segments without gaps, so the comparison also
    // covers which optional fields are written and which are left out. Spacing and field order
    // count too.
    const std::string kept = R"({
  "library": "levels/segments.json",
  "themes": "levels/themes.json",
  "levels": [
    {"scene": "scenes/level1.json", "name": "Level1", "seed": 11, "difficulty": 0.0, "gaps": 1, "theme": "forest"},
    {"scene": "scenes/level2.json", "handMade": true},
    {"scene": "scenes/level3.json", "name": "Level3", "seed": 12, "difficulty": 0.09, "segments": 3, "theme": "ice"}
  ]
}
)";
    LevelManifest manifest = LevelManifest::Parse(kept, "manifest.json");
    EXPECT_EQ(manifest.Text(), kept);
    // Segments of 0 and gaps of -1 mean that the recipe sets no count, so neither field appears in
    // the line expected below.
    manifest.Add("scenes/level4.json", {"Level4", 7, 0.6f, 0, -1, "night"});
    // The difficulty must come back as exactly the same float. It is also written as 0.6 and not
    // as 0.6000000238418579, which is what the float gives when it is widened to a double and
    // printed.
    EXPECT_EQ(LevelManifest::Parse(manifest.Text(), "again").levels.back().recipe.difficulty, 0.6f);
    // The closing bracket right after the entry shows that it was added last and has no trailing
    // comma.
    EXPECT_NE(
        manifest.Text().find(
            R"(    {"scene": "scenes/level4.json", "name": "Level4", "seed": 7, "difficulty": 0.6, "theme": "night"})"
            "\n  ]"),
        std::string::npos)
        << manifest.Text();
    // The opening scene is not a level and is not in the manifest, so the caller passes it in; the
    // levels follow in manifest order, hand-made ones included.
    EXPECT_EQ(manifest.BuildListText("scenes/main.json"), R"({
  "scenes": [
    "scenes/main.json",
    "scenes/level1.json",
    "scenes/level2.json",
    "scenes/level3.json",
    "scenes/level4.json"
  ]
}
)");
    // A level is listed once, by its scene and by its name.
    EXPECT_THROW(manifest.Add("scenes/level4.json", {"Other", 1, 0.0f, 0}), std::runtime_error);
    // Here the scene is new and the name is taken, the reverse of the call above.
    EXPECT_THROW(manifest.Add("scenes/other.json", {"Level1", 1, 0.0f, 0}), std::runtime_error);
    // Three levels were parsed and one was added; the two refused calls left the list as it was.
    EXPECT_EQ(manifest.levels.size(), 4u);
}

TEST(LevelThemesTest, AnUnknownThemeOrABrokenOneNamesTheFileTheLevelOrThemeAndTheField) {
    // The two themes differ in what they leave out: "ice" has no music layer, "night" has no
    // atmosphere and no scenery, and both are accepted.
    const ThemeBook book = ThemeBook::Parse(R"({"cameraCorridor": {"side": -1, "clear": 11}, "themes": [
        {"name": "ice", "music": "MusicMidday", "atmosphere": {"skyTop": "#1f6fd8", "sunElevation": 58},
         "scenery": [{"name": "Spires", "template": "t.json", "radius": 1.5, "tall": true}]},
        {"name": "night", "music": "MusicNight", "musicLayer": "MusicNightDrive"}]})",
                                            "themes.json");
    ASSERT_NE(book.Find("ice"), nullptr);
    EXPECT_EQ(book.Find("ice")->scenery.at(0).radius, 1.5f);
    EXPECT_TRUE(book.Find("ice")->scenery.at(0).tall);
    EXPECT_EQ(book.Find("night")->musicLayer, "MusicNightDrive");
    EXPECT_EQ(book.corridor.side, -1.0f);
    EXPECT_EQ(book.Find("sunset"), nullptr);

    // Parsing accepts "sunset" because the manifest knows nothing of the themes that exist;
    // CheckThemes is the call that finds it.
    const LevelManifest manifest = LevelManifest::Parse(R"({"levels": [
        {"scene": "a.json", "name": "A", "seed": 1, "difficulty": 0, "theme": "night"},
        {"scene": "b.json", "name": "B", "seed": 2, "difficulty": 0, "theme": "sunset"}]})",
                                                        "manifest.json");
    try {
        manifest.CheckThemes(book, "manifest.json");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The whole message is compared here: it counts levels from 1, names both files and lists
        // the themes that could have been used.
        EXPECT_STREQ(
            e.what(),
            "manifest.json: level 2 (B): field \"theme\" names \"sunset\", which themes.json does not "
            "define (it has ice, night)");
    }

    // An empty theme list is refused like a missing one, and a fog that ends at 40 but starts at
    // 90 is refused although each number alone is fine. Themes are counted from 1 in messages,
    // scenery entries from 0.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"themes": []})", "themes.json: field \"themes\" must be a list"},
        {R"({"themes": [{"music": "M"}]})", "theme 1: field \"name\" is missing"},
        {R"({"themes": [{"name": "a"}]})", "theme 1 (a): field \"music\" is missing"},
        {R"({"themes": [{"name": "a", "music": "M", "atmosphere": {"skyTop": "blue"}}]})",
         "theme 1 (a): field \"atmosphere.skyTop\" must be a colour"},
        {R"({"themes": [{"name": "a", "music": "M", "atmosphere": {"sky": "#ffffff"}}]})",
         "field \"atmosphere.sky\" is not a field of the Atmosphere"},
        {R"({"themes": [{"name": "a", "music": "M", "atmosphere": {"fogStart": 90, "fogEnd": 40}}]})",
         "field \"atmosphere.fogEnd\" must lie beyond fogStart"},
        {R"({"themes": [{"name": "a", "music": "M", "track": {"color": [1, 1, 1]}}]})",
         "field \"track.color\" must be a colour"},
        {R"({"themes": [{"name": "a", "music": "M", "scenery": [{"name": "P", "template": "p.json", "tall": 1}]}]})",
         "theme 1 (a): scenery 0: field \"tall\" must be true or false"},
        {R"({"themes": [{"name": "a", "music": "M"}, {"name": "a", "music": "N"}]})",
         "theme \"a\" is listed twice"},
        {R"({"cameraCorridor": {"side": 0, "clear": 3}, "themes": [{"name": "a", "music": "M"}]})",
         "field \"cameraCorridor.side\" must be 1 (right) or -1 (left)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ThemeBook::Parse(c.text, "themes.json");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // With a start position of 0, rfind can match only at the very beginning, so this
            // checks that the message opens with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("themes.json", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace sleigh

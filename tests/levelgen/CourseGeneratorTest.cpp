/*
 * Checks the level generator from recipe to finished scene. A recipe of name, seed and difficulty,
 * with an optional gap count and theme, becomes a GeneratedLevel, whose JSON skeleton, row of
 * shapes and counts are examined directly. One test also writes the level to disk, builds it in an
 * engine and measures the real track, gates and volumes. The segment library is loaded once and
 * shared, so a test that needs another one parses its own or changes a copy.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "GameRig.h"
#include "GateSpacing.h"
#include "course/MultiplierObject.h"
#include "course/SceneryPlacements.h"
#include "course/TakeOffCheck.h"
#include "levelgen/CourseGenerator.h"
#include "levelgen/SegmentLibrary.h"
#include "levelgen/ThemeBook.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/TrackViewMesh.h"
#include "sim/CourseProfile.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

// Loaded on first use and kept for the whole run. It is handed out const because the tests share
// it.
const SegmentLibrary& Library() {
    static const SegmentLibrary library =
        SegmentLibrary::Load(fs::path(SLEIGH_CONTENT_DIR) / "levels/segments.json");
    return library;
}

// The gap count and the theme are left at their defaults; tests that need them fill in a recipe
// themselves.
GeneratedLevel Generate(uint64_t seed, float difficulty) {
    return CourseGenerator(Library()).Generate({"Level7", seed, difficulty, 0});
}

/// The components of type T on objects active with all their parents (the scene is not awakened).
template <class T>
void CollectActive(const SceneObject& object, std::vector<T*>& out) {
    // Returning here leaves out the whole branch below an inactive object, even children that are
    // active themselves. Results are appended, so a caller can gather several roots into one list.
    if (!object.ActiveSelf()) return;
    if (auto* t = object.GetComponent<T>()) out.push_back(t);
    for (const auto& child : object.Children()) CollectActive(*child, out);
}

// Read as binary so that the text arrives byte for byte. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CourseGeneratorTest, TheSameRecipeGivesTheSameLevelAndOtherSeedsOtherRows) {
    EXPECT_EQ(Generate(5, 0.5f).skeleton, Generate(5, 0.5f).skeleton);
    // The set keeps distinct rows only: of six seeds, at least four must differ, which leaves room
    // for a chance repeat.
    std::set<std::vector<std::string>> rows;
    for (uint64_t seed = 1; seed <= 6; ++seed) rows.insert(Generate(seed, 0.5f).shapes);
    EXPECT_GE(rows.size(), 4u);
}

TEST(CourseGeneratorTest, HarderCoursesHaveMoreGapsAndMoreSegments) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const GeneratedLevel easy = Generate(seed, 0.0f);
        const GeneratedLevel hard = Generate(seed, 1.0f);
        EXPECT_EQ(easy.gaps, 0);
        EXPECT_GE(hard.gaps, 3);
        EXPECT_EQ(easy.shapes.front(), "start");
        EXPECT_EQ(easy.shapes.back(), "outro");
        EXPECT_LT(easy.shapes.size(), hard.shapes.size());
        // Setup on every segment template and the run-out, then PlaceTemplates.
        EXPECT_EQ(hard.commands.size(), hard.shapes.size() + 2);
        EXPECT_EQ(hard.commands.back().second, "PlaceTemplates");
    }
}

// A first level that asks for one gap gets the lesson kind: a ball left alone flies over it (the model's
// own check), while the speed gaps of harder levels stay out of a course of difficulty 0.
TEST(CourseGeneratorTest, ARecipesGapCountGivesADifficultyZeroCourseItsDiveLesson) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        // The last field of the recipe is the gap count, 1 here and 0 below. Difficulty 0 gives no
        // gap by itself, so the one found comes from the request.
        const GeneratedLevel level = CourseGenerator(Library()).Generate({"Level7", seed, 0.0f, 0, 1});
        EXPECT_EQ(level.gaps, 1);
        EXPECT_EQ(std::count(level.shapes.begin(), level.shapes.end(), "notch"), 1);
        const GeneratedLevel none = CourseGenerator(Library()).Generate({"Level7", seed, 0.0f, 0, 0});
        EXPECT_EQ(none.gaps, 0) << "a lesson only where a gap is asked for";
    }
}

TEST(CourseGeneratorTest, AShapeNoOtherMayFollowMakesAClearError) {
    // The start ends in a kick lip and neither of the other shapes says that it may follow one, so
    // no row can be built from this library.
    const SegmentLibrary stuck = SegmentLibrary::Parse(R"({"shapes": [
        {"name": "start", "place": "first", "lip": "kick", "pieces": [{"length": 50, "angle": -10}]},
        {"name": "roller", "pieces": [{"length": 50, "angle": -10}]},
        {"name": "outro", "place": "last", "pieces": [{"length": 50, "angle": -10}]}]})",
                                                       "stuck.json");
    // Caught by hand, not with EXPECT_THROW, so that the message can be checked: it must begin its
    // complaint with the level's name.
    try {
        CourseGenerator(stuck).Generate({"Level2", 1, 0.5f, 0});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Level2: no row of"), std::string::npos) << e.what();
    }
}

// The written scene is a normal level: its course placed from the templates, gates apart, every gap over
// a fail volume that lies below both rims and reaches across it, the first finish step ahead of any
// volume that could end the level.
class WrittenLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's directory.
        dir = fs::temp_directory_path() / ("sleigh-generated-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // The framework calls this after a failed ASSERT too, so the directory does not stay behind.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(WrittenLevelTest, AGeneratedLevelIsANormalLevelScene) {
    const GeneratedLevel level = Generate(3, 0.8f);
    const fs::path scene = dir / "level7.json";
    const AuthorResult written = CourseGenerator::Write(SLEIGH_CONTENT_DIR, scene.string(), level);
    // Nothing below makes sense without a written scene, so the test ends here and shows the
    // writer's own message.
    ASSERT_EQ(written.exitCode, 0) << written.message;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no skeleton left

    LogCapture quiet;
    testing::GameRig rig;
    Engine& engine = rig.engine;
    Scene& loaded = engine.CreateScene("level7");
    // The scene is built from the written text, not from the generator's result in memory, so the
    // checks cover what a player would load.
    for (auto& root : engine.Content().BuildFromText(ReadFile(scene), scene.string()))
        engine.AdoptRoot(loaded, std::move(root), false);
    ASSERT_NE(engine.FindObject("Level7/Course/Final"), nullptr);
    const SceneObject* finishArea = engine.FindObject("Level7/FinishArea");
    const SceneObject* finishVolume = engine.FindObject("Level7/FinishVolume");
    ASSERT_NE(finishArea, nullptr);
    ASSERT_NE(finishVolume, nullptr);
    // On the first step (local x 2 to 4 of the row, three times larger, along z), not before it.
    EXPECT_GE(finishVolume->Node().Position().z, finishArea->Node().Position().z + 6.0f);
    // Twice three is 6 and four times three is 12, so the volume must lie 6 to 12 units beyond the
    // finish area.
    EXPECT_LE(finishVolume->Node().Position().z, finishArea->Node().Position().z + 12.0f);

    std::vector<SplinePath*> tracks;
    std::vector<MultiplierObject*> gates;
    for (const auto& root : loaded.Roots()) {
        // Active objects only: a segment or gate on a switched-off branch is not part of the
        // course that is ridden.
        CollectActive(*root, tracks);
        CollectActive(*root, gates);
    }
    CourseProfile course;
    course.SampleTracks(tracks);
    // The number of gaps measured on the sampled track must equal the generator's count, since the
    // loop below uses that count to name the fail volumes.
    ASSERT_EQ(static_cast<int>(course.Gaps().size()), level.gaps);
    for (const CourseProfile::Gap& gap : course.Gaps()) {
        SCOPED_TRACE(gap.from);
        bool caught = false;
        // The volumes are numbered from 1. No order is assumed between gaps and volumes, so each
        // gap is tried against all of them.
        for (int i = 1; i <= level.gaps; ++i) {
            const SceneObject* volume = engine.FindObject("Level7/GapFailVolume" + std::to_string(i));
            ASSERT_NE(volume, nullptr);
            const auto* box = volume->GetComponent<BoxCollider>();
            const Vec3 c = volume->Node().Position();
            // The span along z must take in both rims. For a gap from 100 to 120, a box centred at
            // 110 with a depth of 21 covers 99.5 to 120.5.
            const bool across = c.z - box->size.z * 0.5f <= gap.from && c.z + box->size.z * 0.5f >= gap.to;
            // The top of the box is compared with the lower rim, so a ball rolling over either rim
            // does not touch it.
            const bool below =
                c.y + box->size.y * 0.5f < std::min(course.HeightAt(gap.from), course.HeightAt(gap.to));
            // One volume has to meet both conditions; two volumes with one each do not catch the
            // gap.
            caught = caught || (across && below);
        }
        EXPECT_TRUE(caught);
    }
    // A warning at the lip of every take-off over a gap, asking more speed than the slowest take-off.
    std::vector<TakeOffCheck*> checks;
    for (const auto& root : loaded.Roots()) CollectActive(*root, checks);
    ASSERT_EQ(static_cast<int>(checks.size()), level.gaps);
    for (size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(checks[i]->clearSpeed, 25.0f);
        const float z = checks[i]->Node().Position().z;
        // The check has to stand less than 10 units before its gap: one at z 200 needs a gap that
        // starts between 200 and 210.
        const auto gap =
            std::find_if(course.Gaps().begin(), course.Gaps().end(),
                         [z](const CourseProfile::Gap& g) { return g.from > z && g.from < z + 10.0f; });
        EXPECT_NE(gap, course.Gaps().end()) << "no gap just past the check at z " << z;
    }
    ASSERT_EQ(static_cast<int>(gates.size()), level.gates);
    // The gates are compared by their place along the course and their height.
    std::vector<std::array<float, 2>> places;  // (z, y)
    for (const MultiplierObject* g : gates)
        places.push_back({g->Node().Position().z, g->Node().Position().y});
    ExpectGatesApart(places);
}

}  // namespace
}  // namespace sleigh

namespace sleigh {
namespace {

/// Every object of a generated skeleton named `name`, at any depth.
void FindNamed(const nlohmann::json& object, const std::string& name, std::vector<nlohmann::json>& out) {
    // The search goes on below a match, so nested objects of the same name are found as well.
    // Matches are copied and appended, which is why callers that reuse a list clear it first.
    if (object.value("name", "") == name) out.push_back(object);
    if (object.contains("children"))
        for (const auto& child : object["children"]) FindNamed(child, name, out);
}

TEST(CourseGeneratorTest, SceneryStandsBesideTheTrackNeverOnItOrOverAGapAndLeavesTheCourseAsItWas) {
    // A copy of the shared library, so emptying its scenery does not reach the other tests.
    SegmentLibrary bare = Library();
    bare.scenery.clear();
    // The two ends of the range: a course without gaps and one with several.
    for (const float difficulty : {0.0f, 1.0f}) {
        SCOPED_TRACE(difficulty);
        const GeneratedLevel level = Generate(3, difficulty);
        const auto scene = nlohmann::json::parse(level.skeleton);
        std::vector<nlohmann::json> found;
        FindNamed(scene["objects"][0], "Scenery", found);
        ASSERT_EQ(found.size(), 1u);
        // Half the track's width plus the bank beside it. Scenery has to stand at least this far
        // from the centre line, to the left or to the right.
        const float wall = Library().track.width * 0.5f + TrackLook{}.bankWidth;
        // Each gap's fail volume spans the gap and half a metre more at either rim.
        std::vector<std::pair<float, float>> gaps;
        // The volumes are picked by the start of their name, because each has its number at the
        // end.
        for (const auto& child : scene["objects"][0]["children"])
            if (child.value("name", "").rfind("GapFailVolume", 0) == 0) {
                const float z = child["position"][2],
                            half = child["components"][0]["size"][2].get<float>() * 0.5f;
                // A volume at z 110 with a depth of 21 has a half of 10.5; less the half metre at
                // either end, that gives a gap from 100 to 120.
                gaps.push_back({z - half + 0.5f, z + half - 0.5f});
            }
        EXPECT_EQ(gaps.size(), static_cast<size_t>(level.gaps));
        size_t copies = 0;
        for (const auto& kind : found[0]["children"]) {
            const auto& placements = kind["components"][0]["placements"];
            // Placements are one flat list of numbers, kStride to a copy. Within a copy the first
            // is x and the third z, so a list that is not a whole number of copies would shift all
            // that follows.
            ASSERT_EQ(placements.size() % SceneryPlacements::kStride, 0u);
            for (size_t i = 0; i < placements.size(); i += SceneryPlacements::kStride, ++copies) {
                EXPECT_GE(std::abs(placements[i].get<float>()), wall) << kind["name"];
                const float z = placements[i + 2].get<float>();
                EXPECT_GE(z, 0.0f);
                EXPECT_LE(z, level.length);
                // The rims themselves are allowed; only a place strictly between them counts as
                // over the gap.
                for (const auto& [from, to] : gaps)
                    EXPECT_FALSE(z > from && z < to) << kind["name"] << " " << z;
            }
        }
        // The checks above pass over an empty list without a word, so the number of copies is
        // checked too.
        EXPECT_GT(copies, 100u);
        // The same course with no scenery set: only the scenery object differs.
        const GeneratedLevel without = CourseGenerator(bare).Generate({"Level7", 3, difficulty, 0});
        auto plain = nlohmann::json::parse(without.skeleton);
        auto& children = scene["objects"][0]["children"];
        // The other children are kept in their order, and the comparison below counts that order
        // too.
        nlohmann::json rest = nlohmann::json::array();
        for (const auto& child : children)
            if (child.value("name", "") != "Scenery") rest.push_back(child);
        EXPECT_EQ(rest, plain["objects"][0]["children"]);
    }
}

/// The level's objects with what a theme may change taken out: its scenery, its theme, the camera rig's
/// atmosphere and the track's colour.
nlohmann::json CourseOnly(const nlohmann::json& level) {
    nlohmann::json rest = nlohmann::json::array();
    // Each child is taken by value, so the cuts below do not reach the level passed in.
    for (nlohmann::json child : level["children"]) {
        const std::string name = child.value("name", "");
        if (name == "Scenery" || name == "Theme") continue;
        // Only the rig's first component stays. A theme that changed that one would still be
        // noticed.
        if (name == "CameraRig") child["components"] = nlohmann::json::array({child["components"][0]});
        // Erasing a key that is not there does nothing, so segments with and without tints go
        // through the same loop.
        if (name == "Course")
            for (auto& segment : child["children"][0]["children"])
                for (auto& component : segment["components"])
                    for (const char* tint : {"color", "bankTint", "fieldTint"}) component.erase(tint);
        rest.push_back(child);
    }
    return rest;
}

// Each shipped theme dresses a level in its light, music, track colour and scenery set, keeps tall
// scenery out of the band the camera looks at the herd through, and leaves the course itself as it was.
TEST(CourseGeneratorTest, AThemeDressesTheLevelAndLeavesTheCourseAsItWas) {
    const ThemeBook book = ThemeBook::Load(fs::path(SLEIGH_CONTENT_DIR) / "levels/themes.json");
    // The corridor must be wider than the track's own half, or keeping it clear would ask for
    // nothing beyond the track.
    ASSERT_GT(book.corridor.clear, Library().track.width * 0.5f);
    const CourseGenerator generator(Library(), &book);
    // Made without a theme book and without a theme, from the same seed and difficulty as the
    // themed levels it is compared with.
    const auto plain = nlohmann::json::parse(Generate(5, 0.5f).skeleton)["objects"][0];
    for (const ThemeSpec& theme : book.themes) {
        SCOPED_TRACE(theme.name);
        LevelRecipe recipe{"Level7", 5, 0.5f, 0};
        recipe.theme = theme.name;
        const auto level = nlohmann::json::parse(generator.Generate(recipe).skeleton)["objects"][0];
        EXPECT_EQ(CourseOnly(level), CourseOnly(plain));
        std::vector<nlohmann::json> found;
        FindNamed(level, "Theme", found);
        ASSERT_EQ(found.size(), 1u);
        // The whole component is compared, so a missing, changed or additional field fails.
        EXPECT_EQ(found[0]["components"][0], nlohmann::json({{"type", "LevelTheme"},
                                                             {"theme", theme.name},
                                                             {"music", theme.music},
                                                             {"musicLayer", theme.musicLayer}}));
        // FindNamed appends, so without this the size checks would count the earlier matches too.
        found.clear();
        FindNamed(level, "CameraRig", found);
        ASSERT_EQ(found.size(), 1u);
        // The theme keeps its atmosphere as JSON text without a type. With the type added it must
        // equal the component at the end of the camera rig's list.
        nlohmann::json atmosphere = nlohmann::json::parse(theme.atmosphere);
        atmosphere["type"] = "Atmosphere";
        EXPECT_EQ(found[0]["components"].back(), atmosphere);
        found.clear();
        FindNamed(level, "Course", found);
        // The first segment stands for the track. The indices rely on the order of its components:
        // the first holds the tints, the third the colour.
        const auto& segment = found.at(0)["children"][0]["children"][0]["components"];
        EXPECT_EQ(segment[2]["color"], theme.trackColor);
        // Tints are read with a fallback because a segment may lack them, while its colour has to
        // be there.
        EXPECT_EQ(segment[0].value("bankTint", ""), theme.bankTint);
        EXPECT_EQ(segment[0].value("fieldTint", ""), theme.fieldTint);
        found.clear();
        FindNamed(level, "Scenery", found);
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(found[0]["children"].size(), theme.scenery.size());
        // The scenery children must come in the order of the theme's kinds, since they are matched
        // by index.
        for (size_t k = 0; k < theme.scenery.size(); ++k) {
            const SceneryKind& kind = theme.scenery[k];
            const auto& component = found[0]["children"][k]["components"][0];
            EXPECT_EQ(component["scenery"], kind.scenery);
            const auto& placements = component["placements"];
            EXPECT_FALSE(placements.empty()) << kind.name;
            // The test on tall stops the loop at once for low kinds, which may stand in the
            // corridor.
            for (size_t i = 0; kind.tall && i < placements.size(); i += SceneryPlacements::kStride) {
                // Multiplying by the corridor's side mirrors x, so that the corridor always lies
                // towards positive x; with a side of -1, a copy at -12 counts as 12.
                const float x = placements[i].get<float>() * book.corridor.side;
                // The fifth number of a copy scales its kind's radius. At x 12, a radius of 2 and
                // a scale of 1.5 reach 3 units, so the near edge is at 9; with a corridor of 10
                // that is less than 9.875 and fails. The allowance of 0.125 is half the step to
                // which places are rounded.
                const float reach = kind.radius * placements[i + 4].get<float>();
                // Placements are written to a quarter of a metre.
                EXPECT_FALSE(x > 0.0f && x - reach < book.corridor.clear - 0.125f)
                    << kind.name << " at " << x;
            }
        }
    }
    LevelRecipe unknown{"Level7", 5, 0.5f, 0};
    // A theme name that is not in the book must stop the generator, with an error that names the
    // level, the field and the value, so that the recipe can be corrected.
    unknown.theme = "desert";
    try {
        generator.Generate(unknown);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Level7: field \"theme\" names \"desert\""), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace sleigh

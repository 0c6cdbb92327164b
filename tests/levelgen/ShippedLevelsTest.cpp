/*
 * Checks the level files that ship with the game against the data they are made from. The first
 * test walks the build list and compares the levels with each other, with the segment library and
 * with the rules for the finish and the gates. The second loads the manifest, library and themes,
 * generates each level that is not hand-made into a temporary directory and compares the bytes. A
 * change to the generator or its data therefore fails here until the levels are built again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GateSpacing.h"
#include "levelgen/CourseGenerator.h"
#include "levelgen/LevelManifest.h"
#include "levelgen/SceneAuthor.h"
#include "levelgen/SegmentLibrary.h"
#include "levelgen/ThemeBook.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = SLEIGH_CONTENT_DIR;

// Binary mode keeps line endings as they are, which the byte comparison relies on. A file that
// cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The level scenes of the build list, in play order.
std::vector<std::string> LevelScenes() {
    const json build = json::parse(ReadFile(kContent / "build.json"));
    std::vector<std::string> scenes;
    // Starts at 1 because the first scene of the build list is not a level.
    for (size_t i = 1; i < build["scenes"].size(); ++i)
        scenes.push_back(build["scenes"][i].get<std::string>());
    return scenes;
}

// Searches the direct children only. The pointer leads into the object passed in, so it is valid
// only while that object lives; a missing child gives null.
const json* Child(const json& object, const std::string& name) {
    if (!object.contains("children")) return nullptr;
    for (const json& c : object["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

/// The shapes of a level's segments in course order: its templates' names without their numbers.
std::vector<std::string> Row(const json& level) {
    std::vector<std::string> row;
    for (const json& path : (*Child(level, "Course"))["components"][0]["templates"]) {
        // Takes the part after the last slash and then drops the digits at its end, so a path
        // ending in "/Leap2" gives "Leap".
        std::string name = path.get<std::string>().substr(path.get<std::string>().rfind('/') + 1);
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
        // Template names start with a capital and library names with a small letter, so "Leap"
        // must become "leap" for Find to know it.
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        row.push_back(name);
    }
    return row;
}

TEST(ShippedLevelsTest, TwelveDistinctLevelsFromTwelveShapesOrMore) {
    const std::vector<std::string> scenes = LevelScenes();
    ASSERT_GE(scenes.size(), 12u);
    const SegmentLibrary library = SegmentLibrary::Load(kContent / "levels/segments.json");
    EXPECT_GE(library.shapes.size(), 12u);
    std::set<std::string> texts;
    std::set<std::vector<std::string>> rows;
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        const std::string text = ReadFile(kContent / scene);
        // A set refuses a value it already holds, so a false second member means that an earlier
        // level had the same text; the rows are compared in the same way.
        EXPECT_TRUE(texts.insert(text).second) << "the same file as another level";
        const json level = json::parse(text)["objects"][0];
        const std::vector<std::string> row = Row(level);
        EXPECT_TRUE(rows.insert(row).second) << "the same row of segments as another level";
        for (const std::string& shape : row) EXPECT_NE(library.Find(shape), nullptr) << shape;
        // Won on the steps: the finish volume stands on the first step (local x 2 to 4 of the row,
        // three times larger, along z), never before it.
        const json* area = Child(level, "FinishArea");
        const json* volume = Child(level, "FinishVolume");
        ASSERT_NE(area, nullptr);
        // The volume is optional: a level without one skips this check, while the finish area is
        // required.
        if (volume) {
            // The 6 is the near edge of the first step: local 2 times the scale of 3.
            EXPECT_GE((*volume)["position"][2].get<float>(), (*area)["position"][2].get<float>() + 6.0f);
        }
        std::vector<std::array<float, 2>> gates;  // (z, y)
        for (const json& g : (*Child(level, "Gates"))["children"])
            gates.push_back({g["position"][2].get<float>(), g["position"][1].get<float>()});
        ExpectGatesApart(gates);
    }
}

TEST(ShippedLevelsTest, TheManifestRebuildsEveryShippedLevelByteForByte) {
    const LevelManifest manifest = LevelManifest::Load(kContent / "levels/manifest.json");
    std::vector<std::string> listed;
    for (const LevelManifest::Entry& e : manifest.levels) listed.push_back(e.scene);
    // The comparison covers order as well as content, so moving a level in one list alone fails
    // too.
    EXPECT_EQ(listed, LevelScenes()) << "the build list is written from the manifest: tools/build-levels.sh";
    const std::string buildList = ReadFile(kContent / "build.json");
    // The manifest does not hold the opening scene, so it is taken from the build list itself and
    // only the rest of the text is really tested.
    EXPECT_EQ(buildList, manifest.BuildListText(json::parse(buildList)["scenes"][0].get<std::string>()));
    // Kept as the level tool writes it, so that generate --add changes only the line it adds.
    EXPECT_EQ(manifest.Text(), ReadFile(kContent / "levels/manifest.json"));
    const SegmentLibrary library = SegmentLibrary::Load(kContent / manifest.library);
    const ThemeBook themes = ThemeBook::Load(kContent / manifest.themes);
    manifest.CheckThemes(themes, "manifest.json");
    // The process id keeps two test runs on one machine from writing into the same directory.
    const fs::path dir = fs::temp_directory_path() / ("sleigh-rebuild-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const LevelManifest::Entry& entry : manifest.levels) {
        SCOPED_TRACE(entry.scene);
        // A hand-made level has no recipe to generate from.
        if (entry.handMade) continue;
        // Only the file name is kept, so the result lands in the temporary directory and the
        // shipped scene stays untouched.
        const fs::path out = dir / fs::path(entry.scene).filename();
        const AuthorResult written = CourseGenerator::Write(
            kContent, out.string(), CourseGenerator(library, &themes).Generate(entry.recipe));
        ASSERT_EQ(written.exitCode, 0) << written.message;
        // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both scene
        // files.
        EXPECT_TRUE(ReadFile(out) == ReadFile(kContent / entry.scene))
            << "rebuild with tools/build-levels.sh";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sleigh

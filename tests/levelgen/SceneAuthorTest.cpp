/*
 * Runs editor commands on scene files and checks what is left in them. Each test gets its own
 * temporary content directory with a small course scene, calls SceneAuthor::Run with a scene, an
 * object and a command, then parses the file again. Success means exit code 0 and a rewritten
 * scene; failure means exit code 2, a message naming the cause and unchanged bytes. Gate spacing
 * is checked through the same path, by running Setup on scenes whose gates stand too close.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "levelgen/SceneAuthor.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Templates A and B have splines ending at (0, -2, 10) and (0, 1, 5), so a wrong order or a broken
// chain shows up in the positions. Line starts without spline points, which leaves them for Setup
// to write.
const char* const kCourse = R"({"objects": [
  {"name": "A", "components": [{"type": "SplinePath",
     "points": [{"position": [0, 0, 0]}, {"position": [0, -2, 10]}]}]},
  {"name": "B", "components": [{"type": "SplinePath",
     "points": [{"position": [0, 0, 0]}, {"position": [0, 1, 5]}]}]},
  {"name": "Final", "components": [{"type": "SplinePath", "points": [{"position": [0, 0, 0]}]}]},
  {"name": "Environment", "components": [{"type": "CreateEnvironment",
     "templates": ["A", "B"], "finalTemplate": "Final", "quantity": 3}]},
  {"name": "Line", "components": [{"type": "SplinePath"},
     {"type": "MeshGeneration", "splinePath": "Line", "vectors": [[2, 0], [2, 1]]}]}
]})";

class SceneAuthorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // directories.
        dir = fs::temp_directory_path() / ("sleigh-author-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a directory of the same name; its files would upset
        // the file counts.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        // The unnamed stream closes at the end of the statement, so the text is written out before
        // a test reads it.
        std::ofstream(dir / "scenes/course.json") << kCourse;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads the file anew at each call, so a test sees what a command stored and not a copy held
    // in memory.
    std::string Text() const {
        std::ifstream in(dir / "scenes/course.json");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    AuthorResult Run(const std::string& object, const std::string& command) {
        return SceneAuthor::Run(dir, "scenes/course.json", object, command);
    }
    // Looks only at the top level of the scene, not into children, and gives a JSON null when the
    // name is not there.
    json Object(const json& scene, const std::string& name) const {
        for (const auto& o : scene["objects"])
            if (o["name"] == name) return o;
        return nullptr;
    }
    // Counts the directory's entries, so a leftover temporary file or a scene created by mistake
    // changes the number.
    size_t FilesInScenes() const {
        const auto files = std::distance(fs::directory_iterator(dir / "scenes"), fs::directory_iterator());
        return static_cast<size_t>(files);
    }

    fs::path dir;
};

TEST_F(SceneAuthorTest, PlaceTemplatesIsStoredWithTheSceneAndDeleteAllUndoesIt) {
    const AuthorResult placed = Run("Environment", "PlaceTemplates");
    ASSERT_EQ(placed.exitCode, 0) << placed.message;
    json scene = json::parse(Text());
    const json env = Object(scene, "Environment");
    // A quantity of 3 goes round the two templates, and the final template is added on top of it:
    // 3 + 1 = 4.
    ASSERT_EQ(env["children"].size(), 4u);  // A, B, A, Final
    EXPECT_EQ(env["children"][3]["name"], "Final");
    EXPECT_EQ(env["components"][0]["instantiatedTemplates"].size(), 4u);
    // The template itself is switched off once its copies are placed.
    EXPECT_EQ(Object(scene, "A")["active"], false);
    // Chained from the world origin: B starts where A's spline ends.
    EXPECT_EQ(env["children"][1]["position"], json::parse("[0.0, -2.0, 10.0]"));
    EXPECT_EQ(FilesInScenes(), 1u);  // no temporary file left behind

    // The second command starts from the file the first one wrote; nothing but that file links the
    // two runs.
    const AuthorResult deleted = Run("Environment", "DeleteAll");
    ASSERT_EQ(deleted.exitCode, 0) << deleted.message;
    scene = json::parse(Text());
    EXPECT_FALSE(Object(scene, "Environment").contains("children"));
    EXPECT_TRUE(Object(scene, "Environment")["components"][0]["instantiatedTemplates"].empty());
    // A missing "active" field counts as true, so the template may come back either with the field
    // set or without it.
    EXPECT_NE(Object(scene, "A").value("active", true), false);
}

TEST_F(SceneAuthorTest, SetupWritesTheSplinePointsIntoTheFile) {
    const AuthorResult result = Run("Line", "Setup");
    ASSERT_EQ(result.exitCode, 0) << result.message;
    const json points = Object(json::parse(Text()), "Line")["components"][0]["points"];
    ASSERT_EQ(points.size(), 2u);
    // The second point is the sum of both vectors: 2 + 2 = 4 along z and 0 + 1 = 1 in height.
    EXPECT_EQ(points[1]["position"], json::parse("[0.0, 1.0, 4.0]"));
}

TEST_F(SceneAuthorTest, AnyFailureLeavesTheFileUntouchedAndExitsWith2) {
    // This scene parses and has the object, but it offers no template and no final one, so the
    // failure comes from the command itself.
    std::ofstream(dir / "scenes/broken.json") << R"({"objects": [{"name": "Environment", "components": [
        {"type": "CreateEnvironment", "templates": [], "finalTemplate": null, "quantity": 2}]}]})";
    struct Case {
        std::string scene;
        std::string object;
        std::string command;
        std::string mentions;
    };
    // The cases fail at successive stages: no such file, no such object, no such command, and a
    // command that cannot do its work.
    const Case cases[] = {
        {"scenes/missing.json", "Environment", "PlaceTemplates", "missing.json"},
        {"scenes/course.json", "Nowhere", "PlaceTemplates", "Nowhere"},
        {"scenes/course.json", "Environment", "Fly", "Fly"},
        {"scenes/broken.json", "Environment", "PlaceTemplates", "PlaceTemplates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object + " " + c.command);
        const std::string before = Text();
        // Both scenes are compared in each case, as a failing command must change neither the
        // scene it was given nor its neighbour.
        std::ifstream brokenIn(dir / "scenes/broken.json");
        std::ostringstream brokenBefore;
        brokenBefore << brokenIn.rdbuf();

        const AuthorResult result = SceneAuthor::Run(dir, c.scene, c.object, c.command);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.message.find(c.mentions), std::string::npos) << result.message;
        EXPECT_EQ(Text(), before);
        std::ifstream brokenAfter(dir / "scenes/broken.json");
        std::ostringstream after;
        after << brokenAfter.rdbuf();
        EXPECT_EQ(after.str(), brokenBefore.str());
        // The two are course.json and broken.json: no temporary file remains, and the missing
        // scene was not created.
        EXPECT_EQ(FilesInScenes(), 2u);
    }
}

TEST_F(SceneAuthorTest, GatesCloserThan30AlongTheCourseAreRejectedNamingBoth) {
    // Near and Close are not neighbours in the list, since Far stands between them, so comparing
    // gates in file order would miss the pair at z 100 and 112.
    std::ofstream(dir / "scenes/gates.json") << R"({"objects": [
        {"name": "Line", "components": [{"type": "SplinePath"},
           {"type": "MeshGeneration", "splinePath": "Line", "vectors": [[2, 0]]}]},
        {"name": "Gates", "children": [
           {"name": "Near", "position": [0, 0, 100], "components": [{"type": "MultiplierObject"}]},
           {"name": "Far", "position": [0, 0, 230], "components": [{"type": "MultiplierObject"}]},
           {"name": "Close", "position": [0, 5, 112], "components": [{"type": "MultiplierObject"}]}]}]})";
    // Text() reads course.json, so this scene needs a reader of its own.
    const auto text = [&] {
        std::ifstream in(dir / "scenes/gates.json");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string before = text();
    const AuthorResult result = SceneAuthor::Run(dir, "scenes/gates.json", "Line", "Setup");
    EXPECT_EQ(result.exitCode, 2);
    // The distance is taken along z alone: 112 - 100 = 12.0, while the straight line with the
    // height of 5 would be 13. Gates are named with their parent in front.
    EXPECT_NE(result.message.find("gates Gates/Near and Gates/Close stand 12.0 apart"), std::string::npos)
        << result.message;
    EXPECT_EQ(text(), before);
}

// A choice row stands two gates at one z, one high above the other: allowed, but not three, and not two
// whose banners would overlap.
TEST_F(SceneAuthorTest, OnlyAChoiceRowOfTwoGatesFarEnoughApartInHeightSharesAPlace) {
    // At one z a height difference of 14 passes and one of 10 does not. A difference of 20 does
    // not help when the gates are 4 apart along z, and a third gate is refused even at 14 above
    // the second.
    const struct {
        const char* gates;
        bool accepted;
    } cases[] = {
        {R"({"name": "Low", "position": [0, 0, 100]}, {"name": "High", "position": [0, 14, 100]})", true},
        {R"({"name": "Low", "position": [0, 0, 100]}, {"name": "High", "position": [0, 10, 100]})", false},
        {R"({"name": "Low", "position": [0, 0, 100]}, {"name": "High", "position": [0, 20, 104]})", false},
        {R"({"name": "Low", "position": [0, 0, 100]}, {"name": "High", "position": [0, 14, 100]},
            {"name": "Top", "position": [0, 28, 100]})",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gates);
        const std::string gate = R"(, "components": [{"type": "MultiplierObject"}])";
        std::string gates = c.gates;
        // Puts the component in front of each gate's closing brace. The inserted text holds a
        // brace of its own, so the search must jump over it and the original brace; otherwise it
        // would find the inserted one and never end.
        for (size_t at = 0; (at = gates.find('}', at)) != std::string::npos; at += gate.size() + 1)
            gates.insert(at, gate);
        // Opening the stream empties the file, so each case replaces the scene of the one before.
        std::ofstream(dir / "scenes/row.json") << R"({"objects": [
            {"name": "Line", "components": [{"type": "SplinePath"},
               {"type": "MeshGeneration", "splinePath": "Line", "vectors": [[2, 0]]}]},
            {"name": "Gates", "children": [)" + gates +
                                                      "]}]}";
        const AuthorResult result = SceneAuthor::Run(dir, "scenes/row.json", "Line", "Setup");
        EXPECT_EQ(result.exitCode == 0, c.accepted) << result.message;
    }
}

TEST_F(SceneAuthorTest, AnAbsoluteScenePathWorksToo) {
    // The file is read back through Text(), which shows that the absolute path led to the same
    // scene and was written in place.
    const AuthorResult result = SceneAuthor::Run(dir, (dir / "scenes/course.json").string(), "Line", "Setup");
    ASSERT_EQ(result.exitCode, 0) << result.message;
    EXPECT_EQ(Object(json::parse(Text()), "Line")["components"][0]["points"].size(), 2u);
}

}  // namespace
}  // namespace sleigh

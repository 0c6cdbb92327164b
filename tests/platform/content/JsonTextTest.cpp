/*
 * Checks JsonText from both sides: the layout of the text it writes, and how it reads files and
 * measures nesting. Most tests work on strings in memory, one reads a real level scene, and the
 * fixture at the end supplies a temporary folder for files that are missing, empty or nested too
 * deep.
 */
#include "platform/content/JsonText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Errors.h"

namespace sleigh {
namespace {

using Json = nlohmann::json;

TEST(JsonTextTest, WriteKeepsPointsOnOneLineAndNestedListsIndented) {
    const Json scene = Json::parse(R"({"objects": [{"name": "Track", "position": [1.5, -0.0, 2],
        "components": [{"type": "SplinePath", "points": [{"position": [0, 1, 2], "size": 1.0}],
        "vectors": [[1, 2], [3, 4]], "empty": [], "none": {}, "flags": [true, null, "a\"b"]}]}]})");
    // Lists of plain values stay on one line, while lists that hold lists or objects put one
    // element on each. A point stays on one line although it contains a list. Keys come out
    // sorted, because nlohmann::json keeps them in order by default, and -0.0 and 1.0 keep their
    // sign and decimal point.
    EXPECT_EQ(JsonText::Write(scene), R"({
  "objects": [
    {
      "components": [
        {
          "empty": [],
          "flags": [true, null, "a\"b"],
          "none": {},
          "points": [
            {"position": [0, 1, 2], "size": 1.0}
          ],
          "type": "SplinePath",
          "vectors": [
            [1, 2],
            [3, 4]
          ]
        }
      ],
      "name": "Track",
      "position": [1.5, -0.0, 2]
    }
  ]
})");
}

TEST(JsonTextTest, WrittenTextParsesBackToTheSameValue) {
    // Covers roots that are empty or no container at all, escaped characters, and lists and
    // objects nested in turn.
    const Json values[] = {
        Json::parse(R"({"a": [1, 2.25, -0.0, 1e300], "b": {"c": [[], [{}]], "d": "\u00e9\n"}, "e": []})"),
        Json::array(),
        Json::object(),
        Json(3.0f),
        Json("text"),
        Json::parse(R"([[[1, [2, {"x": [3]}]]], {"deep": {"deeper": {"deepest": [4.5]}}}])"),
    };
    for (const Json& value : values) EXPECT_EQ(Json::parse(JsonText::Write(value)), value) << value.dump();
}

// A worker's parse that can be stopped builds the very JSON of the plain parse (a level scene, numbers
// and all), and gives up once asked to.
TEST(JsonTextTest, AStoppableParseGivesTheSameJsonAndStopsWhenAsked) {
    const std::string file = std::string(SLEIGH_CONTENT_DIR) + "/scenes/level1.json";
    std::atomic<bool> stop{false};
    const nlohmann::json plain = JsonText::ReadFile(file, "level1");
    EXPECT_EQ(JsonText::ReadFile(file, "level1", &stop), plain);
    // Comparing the text is stricter than ==, which treats the integer 1 and the float 1.0 as
    // equal; Write prints them differently.
    EXPECT_EQ(JsonText::Write(JsonText::ReadFile(file, "level1", &stop)), JsonText::Write(plain));
    // The flag is set before the call, so the read must notice it and throw instead of returning a
    // result.
    stop = true;
    EXPECT_THROW(JsonText::ReadFile(file, "level1", &stop), JsonText::Stopped);
}

TEST(JsonTextTest, NestingDepthSkipsStringsAndNamesTheLineFirstReached) {
    struct Case {
        const char* text;
        int depth;
        int line;
    };
    const Case cases[] = {
        {R"({"a": [1, 2]})", 2, 1},
        {"{\n  \"a\": [\n    [1]\n  ],\n  \"b\": [[2]]\n}", 3, 3},
        {R"(["[[[", "{{"])", 1, 1},
        {R"(["a\"[[", "\\", [1]])", 2, 1},
        {R"(["\\\"[", {}])", 2, 1},
        {R"("unterminated [[[)", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        int line = 0;
        EXPECT_EQ(JsonText::NestingDepth(c.text, 100, &line), c.depth) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
    }
    // The whole text is 6 deep; with a limit of 2 the scan ends at depth 3, on the third line.
    int line = 0;
    EXPECT_EQ(JsonText::NestingDepth("[\n[\n[\n[[[]]]]]]", 2, &line), 3);  // stops once past the limit
    EXPECT_EQ(line, 3);
}

class JsonTextFileTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns the full path, ready to pass to ReadFile. Binary mode keeps the bytes as given.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Set before SetUp runs. The process id keeps test processes running side by side out of each
    // other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sleigh-jsontext-" + std::to_string(::getpid()));
};

TEST_F(JsonTextFileTest, ReadFileParsesAWholeFileAndNamesOneItCannotRead) {
    EXPECT_EQ(JsonText::ReadFile(Write("a.json", R"({"a": [1, 2]})"), "a.json"),
              Json::parse(R"({"a": [1, 2]})"));
    // Gives "no error" when the read succeeds, which contains none of the expected words.
    const auto message = [](const std::string& path, const char* name) {
        try {
            JsonText::ReadFile(path, name);
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message((dir / "missing.json").string(), "missing.json").find("missing.json: cannot be read"),
              std::string::npos);
    // On Linux a folder can be opened for reading and fails only when it is read, so a check of
    // the open alone would not catch it.
    EXPECT_NE(message(dir.string(), "folder.json").find("folder.json: cannot be read"), std::string::npos);
    EXPECT_NE(message(Write("empty.json", ""), "empty.json").find("empty.json: malformed JSON"),
              std::string::npos);
    // 300 open brackets are malformed as well as too deep. The depth is what gets reported, so it
    // is checked before the parse.
    EXPECT_NE(message(Write("deep.json", std::string(300, '[')), "deep.json").find("deeper than"),
              std::string::npos);
}

}  // namespace
}  // namespace sleigh

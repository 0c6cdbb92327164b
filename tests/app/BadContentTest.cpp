// The game's own content, broken one way at a time: each case edits one file of a copy of content/ and
// expects the game to refuse to start with one clear line naming the file, the object and the field
// (the program prints it and exits with code 2), never to crash or to start on half-read content.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/GameSession.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

struct BadContentCase {
    const char* name;
    const char* file;  ///< under content/
    const char* find;  ///< the first occurrence is replaced
    const char* replace;
    const char* expected;  ///< part of the error
};

const BadContentCase kCases[] = {
    {"NumberBeyondADouble", "scenes/level2.json", "\"position\": [", "\"position\": [1e999, ",
     "scenes/level2.json: unreadable JSON: [json.exception.out_of_range.406] number overflow parsing "
     "'1e999'"},
    {"TrailOfTwoBillionPoints", "templates/player.json", "\"count\": 20", "\"count\": 2000000000",
     "template templates/player.json: Player: PositionTracking.count: 2000000000 is outside 0..10000"},
    {"CoinPoolOfTwoBillion", "templates/ui/coins.json", "\"quantity\": 20", "\"quantity\": 2000000000",
     "templates/ui/coins.json: Coins/CoinFeedback: CoinFeedback.quantity: 2000000000 is outside 0..1000"},
    {"FinishStepsBeyondTheBound", "templates/finish_line.json", "\"count\": 10", "\"count\": 100000",
     "template templates/finish_line.json: FinishArea: FinishLine.count: 100000 is outside 0..100"},
    {"SegmentsBeyondTheBound", "scenes/level3.json", "\"quantity\": 8", "\"quantity\": 5000",
     "scenes/level3.json: Level3/Course: CreateEnvironment.quantity: 5000 is outside 0..1000"},
    {"IntegerBeyond64Bits", "scenes/level1.json", "\"quantity\": 5", "\"quantity\": 18446744073709551615",
     "scenes/level1.json: Level1/Course: CreateEnvironment.quantity: integer 18446744073709551615 does not "
     "fit 32 bits"},
    {"TemplatePlacesItself", "templates/gate.json", "\"children\": [",
     "\"children\": [{\"template\": \"templates/gate.json\"}, ",
     "template templates/gate.json: Gate: template templates/gate.json: the template places itself "
     "(templates/gate.json -> templates/gate.json)"},
    {"MeshNameNotAText", "templates/deer.json", "\"mesh\": \"cube\"", "\"mesh\": 5",
     "PlayerSanta.deer: templates/deer.json: Deer/Body: MeshRenderer.mesh: expected a text, found 5"},
    {"CallComponentNotAText", "templates/ui/hud.json", "\"call\": \"ToggleSettings\"",
     "\"call\": \"ToggleSettings\", \"component\": [\"Button\"]",
     "Button.onClick[0]: \"component\" must be a type name, found [\"Button\"]"},
    {"LiveReferenceSlotNotANumber", "templates/player.json", "\"positionTracking\": \"Player\"",
     "\"positionTracking\": {\"$live\": true}",
     "templates/player.json: Player: PlayerSanta.positionTracking: \"$live\" of a live reference must be a "
     "whole number, found true"},
    {"CurveModeOutOfRange", "scenes/level1.json", "\"mode\": \"CatmullRom\"", "\"mode\": 7",
     "scenes/level1.json: Level1/Course/Templates/Segment1: SplinePath.mode: 7 is not a value of this "
     "enumeration"},
    {"UnknownComponent", "scenes/main.json", "\"type\": \"GAInit\"", "\"type\": \"GAInitt\"",
     "scenes/main.json: Main: unknown component \"GAInitt\""},
    {"MissingScene", "build.json", "\"scenes/level3.json\"", "\"scenes/level4.json\"",
     "scenes/level4.json: cannot be read"},
    {"DeepListInAField", "scenes/level2.json", "\"position\": [",
     "\"position\": [[[[[[[[[[[[[[[[[[[[[[[[[[0]]]]]]]]]]]]]]]]]]]]]]]]], ",
     "scenes/level2.json: Level2/Course/Templates/Segment1: SplinePath.points[0].position: expected 3 "
     "numbers, "
     "found [[[[...]]], 0.0, 0.0, 0.0]"},
};

class BadContentTest : public ::testing::TestWithParam<BadContentCase> {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("bad-content-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy(SLEIGH_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
        const BadContentCase& c = GetParam();
        const std::filesystem::path file = dir / "content" / c.file;
        std::string text;
        {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        const size_t at = text.find(c.find);
        ASSERT_NE(at, std::string::npos) << c.find << " is not in " << c.file;
        text.replace(at, std::string(c.find).size(), c.replace);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_P(BadContentTest, TheGameRefusesToStartWithAClearError) {
    CommandLine options = CommandLine::HeadlessAutoplay(1, 1, (dir / "data").string());
    options.contentDir = (dir / "content").string();
    std::string error;
    LogCapture log;
    const auto session = GameSession::Create(options, error);
    EXPECT_FALSE(session);
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
}

std::string CaseName(const ::testing::TestParamInfo<BadContentCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Content, BadContentTest, ::testing::ValuesIn(kCases), CaseName);

// The same as the player meets it: the program itself, with its exit code.
TEST(BadContentProgramTest, BrokenContentEndsTheProgramWithCode2AndTheMessage) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("bad-content-program-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(SLEIGH_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    std::ofstream(dir / "content/templates/gate.json", std::ios::binary | std::ios::trunc)
        << R"({"object": {"name": "Gate", "position": [1e999, 0, 0]}})";
    const std::string command = std::string(SLEIGH_GAME_PROGRAM) + " --headless --frames 1 --content " +
                                (dir / "content").string() + " --data-dir " + (dir / "data").string() +
                                " 2> " + (dir / "stderr.txt").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir / "stderr.txt");
    const std::string text(std::istreambuf_iterator<char>(err), {});
    EXPECT_NE(text.find("sleighride: "), std::string::npos) << text;
    EXPECT_NE(text.find("templates/gate.json: unreadable JSON"), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sleigh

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
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>

#include "TestSupport.h"
#include "app/GameSession.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

/// One way to break a file: replace a piece of its text, or set a field of the first component of a type
/// (wherever the content has it) to a JSON value.
struct BadContentCase {
    // Also ends the test's name and goes into the name of its temporary folder, so it must be
    // unique and hold only letters, digits and underscores, as googletest demands.
    const char* name;
    const char* file;   ///< under content/
    const char* find;   ///< text to replace (its first occurrence), or a component type
    const char* value;  ///< the replacement text, or the field's new JSON value
    // SetUp picks the kind of edit by this pointer alone; when it is set, the value must parse as
    // JSON by itself.
    const char* field;  ///< the field to set; null for a text edit
    /// The error, as a regular expression: the file, the object path and the field come first.
    const char* expected;
};

// googletest finds this overload by the argument's type; without it a failing case would be shown
// as the struct's raw bytes, which are only pointers.
void PrintTo(const BadContentCase& c, std::ostream* out) { *out << c.name; }

// A number the JSON parser rejects has to go in as a text edit. Replacing the opening of "center"
// leaves the old numbers behind the new entry, so the deep list is followed by 0, 3, 0 and makes
// four entries where three numbers are expected. 18446744073709551615 is 2^64 - 1, the largest
// integer the parser still keeps as an integer, so it reaches the file unchanged and it is the
// 32-bit check that refuses it.
const BadContentCase kCases[] = {
    {"NumberBeyondADouble", "templates/gate.json", "\"center\": [", "\"center\": [1e999, ", nullptr,
     "templates/gate.json: unreadable JSON: .*number overflow parsing '1e999'"},
    {"TemplatePlacesItself", "templates/gate.json", "\"children\": [",
     "\"children\": [{\"template\": \"templates/gate.json\"}, ", nullptr,
     "template templates/gate.json: Gate: template templates/gate.json: the template places itself "
     "\\(templates/gate.json -> templates/gate.json\\)"},
    {"DeepListInAField", "templates/gate.json", "\"center\": [",
     "\"center\": [[[[[[[[[[[[[[[[[[[0]]]]]]]]]]]]]]]]]], ", nullptr,
     R"(templates/gate.json: Gate: BoxCollider\.center: expected 3 numbers, found \[\[\[\[\.\.\.\]\]\], 0, 3, 0\]$)"},
    {"MissingScene", "build.json", "\"scenes/level3.json\"", "\"scenes/missing-level.json\"", nullptr,
     "^scenes/missing-level.json: cannot be read"},
    {"UnknownComponent", "scenes/main.json", "\"type\": \"GAInit\"", "\"type\": \"GAInitt\"", nullptr,
     "^scenes/main.json: Main: unknown component \"GAInitt\"$"},
    {"TrailOfTwoBillionPoints", "templates/player.json", "PositionTracking", "2000000000", "count",
     "templates/player.json: Player: PositionTracking.count: 2000000000 is outside 0..10000$"},
    {"CoinPoolOfTwoBillion", "templates/ui/coins.json", "CoinFeedback", "2000000000", "quantity",
     "templates/ui/coins.json: [^:]+: CoinFeedback.quantity: 2000000000 is outside 0..1000$"},
    {"FinishStepsBeyondTheBound", "templates/finish_line.json", "FinishLine", "100000", "count",
     "templates/finish_line.json: [^:]+: FinishLine.count: 100000 is outside 0..100$"},
    {"SegmentsBeyondTheBound", "scenes/level3.json", "CreateEnvironment", "5000", "quantity",
     "^scenes/level3.json: [^:]+: CreateEnvironment.quantity: 5000 is outside 0..1000$"},
    {"IntegerBeyond64Bits", "scenes/level1.json", "CreateEnvironment", "18446744073709551615", "quantity",
     "^scenes/level1.json: [^:]+: CreateEnvironment.quantity: integer 18446744073709551615 does not fit 32 "
     "bits$"},
    {"CurveModeOutOfRange", "scenes/level2.json", "SplinePath", "7", "mode",
     "^scenes/level2.json: [^:]+: SplinePath.mode: 7 is not a value of this enumeration$"},
    {"MeshNameNotAText", "templates/deer.json", "MeshRenderer", "5", "mesh",
     "PlayerSanta.deer: templates/deer.json: [^:]+: MeshRenderer.mesh: expected a text, found 5$"},
    {"CallComponentNotAText", "templates/ui/hud.json", "Button",
     "[{\"target\": \"$self\", \"call\": \"Play\", \"component\": [1]}]", "onClick",
     "templates/ui/hud.json: [^:]+: Button.onClick\\[0\\]: \"component\" must be a type name, found "
     "\\[1\\]$"},
    {"LiveReferenceSlotNotANumber", "templates/player.json", "PlayerSanta", "{\"$live\": true}",
     "positionTracking",
     "templates/player.json: Player: PlayerSanta.positionTracking: \"\\$live\" of a live reference must be a "
     "whole "
     "number, found true$"},
    {"GoalTargetZero", "scenes/main.json", "Goals",
     R"([{"name": "a", "text": "A", "kind": "GATES", "target": 3, "reward": 5},
         {"name": "b", "text": "B", "kind": "LEVELS_WON", "target": 0, "reward": 5}])",
     "goals", R"(^scenes/main.json: GoalsCanvas: Goals.goals\[1\].target: goal "b": 0 is not 1 or more$)"},
    {"GoalKindUnknown", "scenes/main.json", "Goals", R"([{"name": "a", "text": "A", "kind": "JUMPS"}])",
     "goals",
     R"(^scenes/main.json: GoalsCanvas: Goals.goals\[0\].kind: "JUMPS" is not a value of this enumeration$)"},
    {"GoalNameTwice", "scenes/main.json", "Goals",
     R"([{"name": "a", "text": "A", "kind": "COINS"}, {"name": "a", "text": "B", "kind": "GATES"}])", "goals",
     R"(^scenes/main.json: GoalsCanvas: Goals.goals\[1\].name: goal "a": the name is taken by an earlier goal$)"},
    {"GoalGateOnACoinGoal", "scenes/main.json", "Goals",
     R"([{"name": "a", "text": "A", "kind": "COINS", "gate": "x"}])", "goals",
     R"(^scenes/main.json: GoalsCanvas: Goals.goals\[0\].gate: goal "a": only a GATES goal names a gate$)"},
    {"GoalRewardMisspelt", "scenes/main.json", "Goals",
     R"([{"name": "a", "text": "A", "kind": "GATES", "rewad": 5}])", "goals",
     R"(^scenes/main.json: GoalsCanvas: Goals.goals\[0\]: unknown field "rewad"$)"},
};

/// The first component {"type": type} in a depth-first walk of the file.
nlohmann::json* FirstComponent(nlohmann::json& j, const std::string& type) {
    // value() throws on anything but an object, so the kind is tested first. The pointer leads
    // into the caller's document and is good only while that document lives.
    if (j.is_object() && j.value("type", "") == type) return &j;
    // Ends the walk at texts and numbers. Iterating over a single JSON value yields that same
    // value once, so without this line the recursion would never end.
    if (!j.is_object() && !j.is_array()) return nullptr;
    // nlohmann::json keeps an object's keys sorted, so "first" follows the alphabetical order of
    // the keys, not their order in the file; lists keep their own order.
    for (auto& item : j)
        if (nlohmann::json* found = FirstComponent(item, type)) return found;
    return nullptr;
}

// Every case gets a fresh instance with its own copy of the content, broken before the test body
// runs and deleted after it, so no case sees another's edit.
class BadContentTest : public ::testing::TestWithParam<BadContentCase> {
protected:
    // A failed ASSERT in here makes googletest skip the test body but still run TearDown. A case
    // whose text or component has gone from the content therefore fails with that reason, not with
    // a puzzling mismatch of the error.
    void SetUp() override {
        // The case name keeps the cases apart, the process id keeps test programs running side by
        // side apart.
        dir = std::filesystem::temp_directory_path() /
              ("bad-content-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
        // Process ids come round again, and the copy below would fail on files left by an earlier
        // run, since it is not told to overwrite.
        sleigh::testing::RemoveTree(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy(SLEIGH_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
        const BadContentCase& c = GetParam();
        const std::filesystem::path file = dir / "content" / c.file;
        std::string text;
        {
            // The inner block closes the file before it is opened again for writing.
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (c.field) {
            nlohmann::json json = nlohmann::json::parse(text);
            nlohmann::json* component = FirstComponent(json, c.find);
            ASSERT_TRUE(component) << "no " << c.find << " in " << c.file;
            (*component)[c.field] = nlohmann::json::parse(c.value);
            // The whole file is written anew with sorted keys and new spacing; only the one field
            // differs in meaning.
            text = json.dump(2);
        } else {
            const size_t at = text.find(c.find);
            ASSERT_NE(at, std::string::npos) << c.find << " is not in " << c.file;
            // For example, "type": "GAInit" becomes "type": "GAInitt", and later occurrences stay
            // as they are.
            text.replace(at, std::string(c.find).size(), c.value);
        }
        // The unnamed stream is flushed and closed at the end of this statement, so the broken
        // file is complete on disk before the game reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void TearDown() override { sleigh::testing::RemoveTree(dir); }

    std::filesystem::path dir;
};

// Runs in the test's own process: Create must return nothing and explain itself through the error
// text, without ending the process.
TEST_P(BadContentTest, TheGameRefusesToStartWithAClearError) {
    CommandLine options = CommandLine::HeadlessAutoplay(1, 1, (dir / "data").string());
    options.contentDir = (dir / "content").string();
    std::string error;
    LogCapture log;
    const auto session = GameSession::Create(options, error);
    EXPECT_FALSE(session);
    // The search accepts a match anywhere in the message, so only the patterns with ^ or $ pin its
    // start or end. The deer case needs that freedom for what may stand before the object that
    // places the template.
    EXPECT_TRUE(std::regex_search(error, std::regex(GetParam().expected))) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
}

// Gives names such as Content/BadContentTest.TheGameRefusesToStartWithAClearError/GoalNameTwice
// instead of a running number, so one case can be run by a filter.
std::string CaseName(const ::testing::TestParamInfo<BadContentCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Content, BadContentTest, ::testing::ValuesIn(kCases), CaseName);

// The same as the player meets it: the program itself, with its exit code.
TEST(BadContentProgramTest, BrokenContentEndsTheProgramWithCode2AndTheMessage) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("bad-content-program-" + std::to_string(getpid()));
    sleigh::testing::RemoveTree(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(SLEIGH_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    // Replaces the whole template: the number alone stops the parser, so nothing else in it needs
    // to be valid for the game.
    std::ofstream(dir / "content/templates/gate.json", std::ios::binary | std::ios::trunc)
        << R"({"object": {"name": "Gate", "position": [1e999, 0, 0]}})";
    // One headless frame keeps the run short even if the content were wrongly accepted. The shell
    // sends the error stream to a file inside the test's folder, which is read back below.
    const std::string command = std::string(SLEIGH_GAME_PROGRAM) + " --headless --frames 1 --content " +
                                (dir / "content").string() + " --data-dir " + (dir / "data").string() +
                                " 2> " + (dir / "stderr.txt").string();
    // On POSIX this is a wait status, not the exit code itself, and WEXITSTATUS means something
    // only once WIFEXITED has held. A program the shell cannot find gives 127, so it does not pass
    // for a refusal.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream err(dir / "stderr.txt");
    const std::string text(std::istreambuf_iterator<char>(err), {});
    EXPECT_NE(text.find("sleighride: "), std::string::npos) << text;
    EXPECT_NE(text.find("templates/gate.json: unreadable JSON"), std::string::npos) << text;
    sleigh::testing::RemoveTree(dir);
}

}  // namespace
}  // namespace sleigh

/*
 * Builds two level records by hand, has WriteRunReport turn them into JSON text, and checks that
 * text in two ways. The parsed form shows which keys exist, their order and their values. The raw
 * text shows how fractions are written, which parsing would lose.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RunReport.h"

namespace sleigh {
namespace {

// Order is meaningful here because ordered_json keeps keys as they stand in the text; plain
// nlohmann::json would sort them and hide a change of order.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

TEST(RunReportTest, EachLevelListsItsFiguresInAFixedOrder) {
    // Designated initialisers must follow the order in which LevelRecord declares its fields, so a
    // new field has to be added at its declared place.
    LevelRecord won{
        .level = 4,
        .scene = 2,
        .result = "victory",
        .herd = 17,
        .gatesPassed = 6,
        .boostedTakeOffs = 2,
        .bonusGatesPassed = 1,
        .landingsBad = 1,
        .landingsSmooth = 2,
        .landingsNice = 5,
        .falls = 1,
        .herdMax = 21,
        .coins = 40,
        .sounds = {{"Gate", 3}, {"Coin", 20}},
        .seconds = 38.26666,
        .frames = 2296,
        .formation = {.frames = 2200, .complete = 2198, .maxSleighLag = 6.54321f, .deerInView = 0.91},
        .leftoverDeer = 0,
        .poseHash = 0x0123456789abcdefull,
        .best = std::nullopt,
        .gateLeadSeconds = 3.14159,
        .gateChoices = 2,
        .gateChoicesBetter = 1,
        .gateChoicesUpper = 1};
    // The copy differs only in its result and its missing gate lead, so the report should count 1
    // won out of 2 played.
    LevelRecord lost = won;
    lost.result = "failed";
    lost.gateLeadSeconds.reset();
    const std::string text = WriteRunReport({won, lost}, 7, "hold");
    // Both forms are kept: 38.26666 must appear as 38.267 in the text, a detail a parsed number
    // can't prove.
    const auto report = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(Keys(report), (std::vector<std::string>{"seed", "bot", "levels", "won", "played"}));
    EXPECT_EQ(report["bot"], "hold");
    EXPECT_EQ(report["seed"], 7);
    EXPECT_EQ(report["won"], 1);
    EXPECT_EQ(report["played"], 2);
    const auto& level = report["levels"][0];
    // The record's best is empty and no key for it is expected, whereas an empty gateLeadSeconds
    // keeps its key and becomes null.
    EXPECT_EQ(Keys(level), (std::vector<std::string>{"level",
                                                     "scene",
                                                     "result",
                                                     "herd",
                                                     "gatesPassed",
                                                     "boostedTakeOffs",
                                                     "bonusGatesPassed",
                                                     "landings",
                                                     "falls",
                                                     "herdMax",
                                                     "coins",
                                                     "sounds",
                                                     "seconds",
                                                     "frames",
                                                     "formation",
                                                     "leftoverDeer",
                                                     "poseHash",
                                                     "gateLeadSeconds",
                                                     "gateChoices",
                                                     "gateChoicesBetter",
                                                     "gateChoicesUpper"}));
    EXPECT_EQ(level["falls"], 1);
    EXPECT_EQ(level["herdMax"], 21);
    EXPECT_EQ(level["boostedTakeOffs"], 2);
    EXPECT_EQ(level["bonusGatesPassed"], 1);
    // The three flat landing counts of the record are gathered in one nested object, so
    // landingsNice = 5 is read back as landings.NICE.
    EXPECT_EQ(Keys(level["landings"]), (std::vector<std::string>{"BAD", "SMOOTH", "NICE"}));
    EXPECT_EQ(level["landings"]["NICE"], 5);
    // Comparing two ordered_json objects takes key order into account: Coin must come before Gate
    // although the record names Gate first.
    EXPECT_EQ(level["sounds"], nlohmann::ordered_json::parse(R"({"Coin": 20, "Gate": 3})"));
    // Seconds are written with three decimals, so the text of a seed never differs between runs.
    EXPECT_NE(text.find("\"seconds\": 38.267,"), std::string::npos) << text;
    EXPECT_EQ(Keys(level["formation"]),
              (std::vector<std::string>{"frames", "complete", "maxSleighLag", "deerInView"}));
    EXPECT_EQ(level["formation"]["complete"], 2198);
    EXPECT_NE(text.find("\"maxSleighLag\": 6.543,"), std::string::npos) << text;
    EXPECT_EQ(level["leftoverDeer"], 0);
    EXPECT_EQ(report["levels"][1]["result"], "failed");
    EXPECT_NE(text.find("\"gateLeadSeconds\": 3.142,"), std::string::npos) << text;
    EXPECT_EQ(level["gateChoices"], 2);
    EXPECT_EQ(level["gateChoicesBetter"], 1);
    EXPECT_EQ(level["gateChoicesUpper"], 1);
    EXPECT_TRUE(report["levels"][1]["gateLeadSeconds"].is_null());  // no gate passed
    // Being a string, the 64-bit value also survives readers that hold numbers as doubles, which
    // are exact only up to 2^53.
    EXPECT_EQ(level["poseHash"], "0123456789abcdef");               // all 16 digits, leading zeros kept
    // A person's run names no bot.
    EXPECT_FALSE(nlohmann::ordered_json::parse(WriteRunReport({won}, 7)).contains("bot"));
}

}  // namespace
}  // namespace sleigh

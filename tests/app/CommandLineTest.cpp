/*
 * Turns lists of arguments into options and checks the resulting fields, or the one-line error
 * when a list is refused. The parser tests go through one small helper that hides the error text
 * unless a test asks for it. The help text is compared with the parser in both directions, so
 * neither can gain or lose an option from the list unnoticed. The last two tests hand options
 * straight to GameSession, because whether a folder exists shows only when a session is created.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameSession.h"

namespace sleigh {
namespace {

// The arguments come without the program's name. The caller's error is overwritten on success too,
// so a text left from an earlier call cannot be mistaken for a new one.
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto result = CommandLine::Parse(args, e);
    if (error) *error = e;
    return result;
}

// The options are spread over several calls because some exclude each other: --screenshot is
// refused beside --headless, and --replay beside --seed, --levels and --autoplay.
TEST(CommandLineTest, ReadsEveryOption) {
    const auto cl =
        Parse({"--headless", "--autoplay", "--frames", "120", "--levels", "3", "--seed", "7", "--data-dir",
               "/tmp/d", "--report", "-", "--test-mode", "--stats", "--threads", "0"});
    // Stops the test here if parsing failed, since the lines below read through the optional.
    ASSERT_TRUE(cl);
    EXPECT_TRUE(cl->headless && cl->autoplay && cl->testMode && cl->stats);
    EXPECT_EQ(cl->frames, 120);
    EXPECT_EQ(cl->levels, 3);
    EXPECT_EQ(cl->seed, 7u);
    // Zero is the lowest number of threads accepted, not a missing value.
    EXPECT_EQ(cl->threads, 0u);
    EXPECT_EQ(cl->dataDir, "/tmp/d");
    EXPECT_EQ(cl->report, "-");
    const auto shot = Parse({"--screenshot", "a.png", "--at", "0.5", "--window", "1280x720", "--fullscreen",
                             "--verbose", "--record", "r.json"});
    ASSERT_TRUE(shot);
    EXPECT_DOUBLE_EQ(shot->screenshotAt, 0.5);
    EXPECT_EQ(shot->windowWidth, 1280);
    EXPECT_EQ(shot->windowHeight, 720);
    // windowSizeGiven tells a size that was asked for from the default one, which the width and
    // height alone cannot do.
    EXPECT_TRUE(shot->windowSizeGiven && shot->fullscreen && shot->verbose);
    EXPECT_EQ(shot->record, "r.json");
    // A replay takes what is played from the recording, but how it is run and reported may still
    // be chosen.
    const auto replay = Parse({"--replay", "r.json", "--headless", "--report", "-"});
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->replay, "r.json");
    const auto plain = Parse({});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->windowWidth, 540);
    EXPECT_EQ(plain->windowHeight, 960);
    EXPECT_FALSE(plain->windowSizeGiven || plain->verbose);
}

TEST(CommandLineTest, ABotIsChosenByNameAndAutoplayMeansTheSkilledOne) {
    EXPECT_EQ(Parse({"--autoplay"})->bot, "skilled");
    for (const char* name : {"skilled", "idle", "hold", "random"}) {
        const auto cl = Parse({"--bot", name, "--start-level", "4"});
        ASSERT_TRUE(cl) << name;
        // --bot switches autoplay on by itself; --autoplay was not among the arguments.
        EXPECT_TRUE(cl->autoplay);
        EXPECT_EQ(cl->bot, name);
        // Levels are counted from 1 here, while the run report counts from 0: start level 3 is
        // reported as level 2.
        EXPECT_EQ(cl->startLevel, 4);
    }
    // A later --autoplay must not put the skilled bot back over the one named before it.
    EXPECT_EQ(Parse({"--bot", "idle", "--autoplay"})->bot, "idle");
    EXPECT_FALSE(Parse({})->startLevel);
    // The daily course is one level unless the run is told to play on.
    EXPECT_EQ(Parse({"--daily", "2028-02-29"})->levels, 1);
    // With --levels given after or before --daily, the explicit number has to win. The second
    // order is the delicate one: the daily default of 1 must not overwrite the 3 already read.
    EXPECT_EQ(Parse({"--daily", "2027-01-04", "--levels", "3"})->daily, "2027-01-04");
    EXPECT_EQ(Parse({"--levels", "3", "--daily", "2027-01-04"})->levels, 3);
}

TEST(CommandLineTest, BadInputIsOneLineNamingTheProblem) {
    // The expected text is a plain piece of the message, not a pattern, so quotes and brackets in
    // it stand for themselves.
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // Many values sit just past a limit: 18446744073709551616 is 2^64, one more than an unsigned
    // 64-bit seed can hold, 2147483648 is 2^31, one more than a signed 32-bit number can, and 2027
    // is no leap year, so its 29 February is refused while that of 2028 is accepted. "+027-01-04"
    // is as long as a real date, so counting characters would not catch it. The bad --at values
    // come with --screenshot, because --at alone is refused for another reason.
    const Case cases[] = {
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-5"}, "--frames needs a whole number"},
        {{"--levels", "0"}, "--levels needs a positive"},
        {{"--seed", "1.5"}, "--seed needs"},
        {{"--threads", "-1"}, "--threads needs a whole number from 0"},
        {{"--threads", "2x"}, "--threads needs a whole number from 0"},
        {{"--threads", "100000"}, "--threads needs a whole number from 0"},
        {{"--at", "2"}, "--at needs --screenshot"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot needs a window"},
        {{"--bot", "lazy"}, "--bot needs skilled, idle, hold or random, not \"lazy\""},
        {{"--bot"}, "--bot needs a value"},
        {{"--start-level", "0"}, "--start-level needs a level number from 1"},
        {{"--start-level", "two"}, "--start-level needs a level number from 1"},
        {{"--headless", "--window", "720x1280"}, "--window needs a window"},
        {{"--headless", "--fullscreen"}, "--fullscreen needs a window"},
        {{"--window", "720"}, "--window needs a size like"},
        {{"--window", "0x100"}, "--window needs a size like"},
        {{"--window", "100x-1"}, "--window needs a size like"},
        {{"--window", "100x99999"}, "--window needs a size like"},
        {{"--window", "x100"}, "--window needs a size like"},
        {{"--replay", "r.json", "--record", "s.json"}, "do not go together"},
        {{"--replay", "r.json", "--seed", "4"}, "--seed comes from the recording"},
        {{"--replay", "r.json", "--autoplay"}, "--autoplay comes from the recording"},
        {{"--levels", "2", "--replay", "r.json"}, "--levels comes from the recording"},
        {{"--replay", "r.json", "--bot", "hold"}, "--bot comes from the recording"},
        {{"--replay", "r.json", "--start-level", "3"}, "--start-level comes from the recording"},
        {{"--replay", "r.json", "--daily", "2027-01-04"}, "--daily comes from the recording"},
        // A day that exists, written exactly one way.
        {{"--daily", "2027-02-29"}, "--daily needs a date that exists, written YYYY-MM-DD"},
        {{"--daily", "2027-13-01"}, "--daily needs a date that exists"},
        {{"--daily", "2027-1-04"}, "--daily needs a date that exists"},
        {{"--daily", "2027-01-04 "}, "--daily needs a date that exists"},
        {{"--daily", "2027/01/04"}, "--daily needs a date that exists"},
        {{"--daily", "+027-01-04"}, "--daily needs a date that exists"},
        {{"--daily", "1999-12-31"}, "--daily needs a date that exists"},
        {{"--daily", "today"},
         "--daily needs a date that exists, written YYYY-MM-DD (years 2000 to 9999), not \"today\""},
        // Numbers are read whole and in range, never in part.
        {{"--seed", "7x"}, "--seed needs a non-negative whole number, not \"7x\""},
        {{"--seed", "-1"}, "--seed needs a non-negative whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a non-negative whole number"},
        {{"--levels", "+3"}, "--levels needs a positive"},
        {{"--frames", " 5"}, "--frames needs a whole number"},
        {{"--start-level", "2147483648"}, "--start-level needs a level number from 1"},
        {{"--screenshot", "a.png", "--at", "inf"}, "--at needs a number of seconds"},
        {{"--screenshot", "a.png", "--at", " 1"}, "--at needs a number of seconds"},
        {{"--screenshot", "a.png", "--at", "0.5abc"}, "--at needs a number of seconds"},
        {{"--screenshot", "a.png", "--at", "-0.5"}, "--at needs a number of seconds"},
        // An empty name would quietly mean none or the default.
        {{"--record", ""}, "--record needs a value, not an empty one"},
        {{"--replay", ""}, "--replay needs a value, not an empty one"},
        {{"--report", ""}, "--report needs a value, not an empty one"},
        {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Checks that do not stop the test let the remaining cases run after one fails.
        EXPECT_FALSE(Parse(c.args, &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(CommandLineTest, HelpListsEveryOptionAndOnlyOptionsParseKnows) {
    const std::string usage = CommandLine::Usage();
    // The line break and two spaces before the name match only the start of a help line, not a
    // mention inside a description; the space after it keeps a longer name from counting as a
    // shorter one.
    for (const char* option :
         {"--headless", "--frames",      "--autoplay",  "--levels",     "--seed",       "--data-dir",
          "--content",  "--report",      "--test-mode", "--screenshot", "--at",         "--stats",
          "--help",     "--record",      "--replay",    "--window",     "--fullscreen", "--verbose",
          "--bot",      "--start-level", "--threads",   "--daily"})
        EXPECT_NE(usage.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    // Every option the help names is one Parse knows (it may still want a value or another option).
    for (size_t at = usage.find("\n  --"); at != std::string::npos; at = usage.find("\n  --", at + 1)) {
        // The match starts at the line break, so three characters on is the first dash. With a
        // match at 10 and "--seed" followed by a space at 19, the length is 19 - 10 - 3 = 6.
        const std::string option = usage.substr(at + 3, usage.find(' ', at + 3) - at - 3);
        std::string error;
        // The result is dropped on purpose: an option given alone may well be refused, and only
        // the complaint that it is unknown counts.
        Parse({option}, &error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
    }
}

// The message must carry the path as it was given, so the user sees which folder was looked for.
TEST(GameSessionTest, AMissingContentFolderIsAnError) {
    CommandLine cl;
    cl.contentDir = "/nonexistent/content";
    std::string error;
    EXPECT_EQ(GameSession::Create(cl, error), nullptr);
    EXPECT_NE(error.find("content folder /nonexistent/content not found"), std::string::npos);
}

// The recording's file need not exist, but its folder must. Create itself refuses, so no level is
// played whose recording would have nowhere to go.
TEST(GameSessionTest, ARecordingIntoAMissingFolderIsRefusedBeforeTheRun) {
    CommandLine cl;
    cl.record = "/no/such/folder/run.json";
    std::string error;
    EXPECT_EQ(GameSession::Create(cl, error), nullptr);
    EXPECT_NE(error.find("--record: folder /no/such/folder not found"), std::string::npos) << error;
}

}  // namespace
}  // namespace sleigh

// The level tool as a level author runs it: bad numbers and targets that are not regular files are
// refused with exit code 2 and one line, and nothing is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so two results compare byte for byte. A file that cannot be opened gives an
// empty string rather than an error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a scratch folder and a way to run the built programs as a shell would. `errors`
// and `output` hold the text of the latest run only, so a test checks them before it runs anything
// else.
class LevelToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing::TempPath("level-tool-test");
        // Clears whatever an earlier, interrupted run left at this path, so the checks that a file
        // does not exist start from an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs `generate ARGS` (words joined with spaces, each quoted); gives the exit code, and the error
    /// output in `errors`.
    int Generate(const std::vector<std::string>& args) {
        std::vector<std::string> all{"generate"};
        all.insert(all.end(), args.begin(), args.end());
        return Run(SLEIGH_LEVELS_PROGRAM, all);
    }
    /// Runs `program ARGS` the same way; the standard output goes to `output`.
    int Run(const std::string& program, const std::vector<std::string>& args) {
        std::string command = program;
        // The single quotes keep an empty argument as a word of its own: "--seed" with "" becomes
        // '--seed' ''. An argument must therefore hold no single quote itself.
        for (const std::string& a : args) command += " '" + a + "'";
        // The shell truncates both files at each run, so nothing of an earlier run's output is
        // read again below.
        command += " > " + (dir / "stdout.txt").string() + " 2> " + (dir / "stderr.txt").string();
        const int status = std::system(command.c_str());
        std::ifstream err(dir / "stderr.txt");
        errors.assign(std::istreambuf_iterator<char>(err), {});
        std::ifstream out(dir / "stdout.txt");
        output.assign(std::istreambuf_iterator<char>(out), {});
        // A child ended by a signal gives 128, a code no test here expects, so a crash cannot pass
        // for a refusal (2) or a success (0).
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    fs::path dir;
    std::string errors;
    std::string output;
};

TEST_F(LevelToolTest, NumbersAreReadWholeAndInRange) {
    // Covers a sign, trailing characters, an empty word, a value that is no number, a fraction
    // where a whole number is due, and values outside the range at either end.
    const std::pair<const char*, const char*> bad[] = {
        {"--seed", "-1"},        {"--seed", "7x"},        {"--seed", ""},       {"--difficulty", "0.5abc"},
        {"--difficulty", "1.5"}, {"--difficulty", "nan"}, {"--segments", "-3"}, {"--segments", "0"},
        {"--segments", "4.5"},   {"--segments", "99999"},
    };
    const std::string out = (dir / "level.json").string();
    for (const auto& [option, value] : bad) {
        // Good values come first and the bad one follows, so for --seed and --difficulty the
        // option appears twice: `--seed 7 ... --seed -1` has to be refused although the first seed
        // is fine.
        std::vector<std::string> args{"--name", "Bad",  "--seed", "7", "--difficulty",
                                      "0.5",    option, value,    out};
        EXPECT_EQ(Generate(args), 2) << option << " " << value;
        EXPECT_NE(errors.find(std::string(option) + " needs"), std::string::npos) << errors;
        // The first newline must also be the last character. Empty output would satisfy this too,
        // since both sides become npos, but the check above has failed by then.
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
        EXPECT_FALSE(fs::exists(out)) << option << " " << value;
    }
}

TEST_F(LevelToolTest, OnlyANewOrRegularFileIsWritten) {
    std::ofstream(dir / "kept.json") << "kept";
    // The link points at a regular file, so a tool that followed it would find nothing wrong; the
    // link itself has to be refused.
    fs::create_symlink(dir / "kept.json", dir / "link.json");
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    fs::create_directories(dir / "folder.json");
    for (const char* name : {"link.json", "fifo.json", "folder.json"}) {
        // Opening a fifo for writing waits until something reads it, so a tool that tried would
        // hang. The child process with its limit of 60 keeps that from blocking the whole test
        // program.
        const int result = testing::RunInChild(60, [&] {
            return Generate({"--name", "L", "--seed", "7", "--difficulty", "0.3", (dir / name).string()});
        });
        EXPECT_EQ(result, 2) << name << ": " << errors;
    }
    // The exit code alone does not show that the targets survived: a file renamed over them would
    // change their kind, and writing through the link would change kept.json.
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.json"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.json"));
    std::ifstream kept(dir / "kept.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");

    for (const char* name : {"new.json", "kept.json"}) {
        EXPECT_EQ(Generate({"--name", "L", "--seed", "7", "--difficulty", "0.3", (dir / name).string()}), 0)
            << errors;
        EXPECT_TRUE(fs::is_regular_file(dir / name));
        // kept.json held only the four bytes "kept", so a size above 1000 shows that it was
        // overwritten and not merely accepted.
        EXPECT_GT(fs::file_size(dir / name), 1000u) << name;
    }
}

// The whole route of a new level: generate --add lists the recipe in the manifest and the build list,
// a rebuild check finds everything in step, and the game plays the level with --start-level at once.
TEST_F(LevelToolTest, AnAddedRecipePlaysWithoutAHandEdit) {
    // `--add` changes the manifest and the build list, so the test works on a copy and leaves the
    // shipped content alone.
    const fs::path content = dir / "content";
    fs::copy(SLEIGH_CONTENT_DIR, content, fs::copy_options::recursive);
    std::vector<std::string> add{"--content-dir",
                                 content.string(),
                                 "generate",
                                 "--add",
                                 "--name",
                                 "Level13",
                                 "--seed",
                                 "7",
                                 "--difficulty",
                                 "0.6",
                                 "--theme",
                                 "ice",
                                 "scenes/level13.json"};
    std::vector<std::string> unthemed = add;
    // Removes the two words "--theme" and "ice" and keeps the scene path, which is the last word.
    unthemed.erase(unthemed.end() - 3, unthemed.end() - 1);
    EXPECT_EQ(Run(SLEIGH_LEVELS_PROGRAM, unthemed), 2);
    EXPECT_NE(errors.find("generate --add needs --theme THEME"), std::string::npos) << errors;
    ASSERT_EQ(Run(SLEIGH_LEVELS_PROGRAM, add), 0) << errors;
    const nlohmann::json manifest = nlohmann::json::parse(std::ifstream(content / "levels/manifest.json"));
    const nlohmann::json& last = manifest["levels"].back();
    // Compared as parsed JSON, so spacing and the order of the keys do not matter.
    EXPECT_EQ(
        last,
        nlohmann::json::parse(
            R"({"scene": "scenes/level13.json", "name": "Level13", "seed": 7, "difficulty": 0.6, "theme": "ice"})"));
    const nlohmann::json build = nlohmann::json::parse(std::ifstream(content / "build.json"));
    // The build list holds one scene that is not a level: with 13 levels in the manifest it has 14
    // entries.
    ASSERT_EQ(build["scenes"].size(), manifest["levels"].size() + 1);
    EXPECT_EQ(build["scenes"].back(), "scenes/level13.json");
    EXPECT_EQ(Run(SLEIGH_LEVELS_PROGRAM, {"--content-dir", content.string(), "rebuild", "--check"}), 0)
        << output;

    // Listed once: the same scene again is refused, and nothing changes.
    const std::string before = ReadAll(content / "levels/manifest.json");
    // Index 5 is the word after "--name". With a new name, only the repeated scene path is left as
    // a reason to refuse.
    add[5] = "Level14";  // the same scene under another name
    EXPECT_EQ(Run(SLEIGH_LEVELS_PROGRAM, add), 2);
    EXPECT_NE(errors.find("lists scenes/level13.json already"), std::string::npos) << errors;
    EXPECT_EQ(ReadAll(content / "levels/manifest.json"), before);

    // The manifest was read after the level was added, so its size is the new level's number
    // counted from 1. As scene 0 is not a level, the same number is its index in the build list
    // and in the report.
    const int level = static_cast<int>(manifest["levels"].size());
    ASSERT_EQ(Run(SLEIGH_GAME_PROGRAM, {"--headless", "--autoplay", "--content", content.string(),
                                        "--start-level", std::to_string(level), "--levels", "1", "--data-dir",
                                        (dir / "data").string(), "--report", "-"}),
              0)
        << errors;
    // The report goes to standard output and is parsed whole, so the game may print nothing else
    // there in this mode.
    const nlohmann::json report = nlohmann::json::parse(output);
    ASSERT_EQ(report["levels"].size(), 1u);
    EXPECT_EQ(report["levels"][0]["scene"], level);
    // Whether the bot wins does not matter here, only that the level comes to an end.
    EXPECT_NE(report["levels"][0]["result"], "unfinished");
}

}  // namespace
}  // namespace sleigh

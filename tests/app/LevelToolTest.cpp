// The level tool as a level author runs it: bad numbers and targets that are not regular files are
// refused with exit code 2 and one line, and nothing is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestSupport.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

class LevelToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing::TempPath("level-tool-test");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs `generate ARGS` (words joined with spaces, each quoted); gives the exit code, and the error
    /// output in `errors`.
    int Generate(const std::vector<std::string>& args) {
        std::string command = std::string(SLEIGH_LEVELS_PROGRAM) + " generate";
        for (const std::string& a : args) command += " '" + a + "'";
        command += " > /dev/null 2> " + (dir / "stderr.txt").string();
        const int status = std::system(command.c_str());
        std::ifstream err(dir / "stderr.txt");
        errors.assign(std::istreambuf_iterator<char>(err), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    fs::path dir;
    std::string errors;
};

TEST_F(LevelToolTest, NumbersAreReadWholeAndInRange) {
    const std::pair<const char*, const char*> bad[] = {
        {"--seed", "-1"},        {"--seed", "7x"},        {"--seed", ""},       {"--difficulty", "0.5abc"},
        {"--difficulty", "1.5"}, {"--difficulty", "nan"}, {"--segments", "-3"}, {"--segments", "0"},
        {"--segments", "4.5"},   {"--segments", "99999"},
    };
    const std::string out = (dir / "level.json").string();
    for (const auto& [option, value] : bad) {
        std::vector<std::string> args{"--name", "Bad",  "--seed", "7", "--difficulty",
                                      "0.5",    option, value,    out};
        EXPECT_EQ(Generate(args), 2) << option << " " << value;
        EXPECT_NE(errors.find(std::string(option) + " needs"), std::string::npos) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
        EXPECT_FALSE(fs::exists(out)) << option << " " << value;
    }
}

TEST_F(LevelToolTest, OnlyANewOrRegularFileIsWritten) {
    std::ofstream(dir / "kept.json") << "kept";
    fs::create_symlink(dir / "kept.json", dir / "link.json");
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    fs::create_directories(dir / "folder.json");
    for (const char* name : {"link.json", "fifo.json", "folder.json"}) {
        const int result = testing::RunInChild(60, [&] {
            return Generate({"--name", "L", "--seed", "7", "--difficulty", "0.3", (dir / name).string()});
        });
        EXPECT_EQ(result, 2) << name << ": " << errors;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.json"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.json"));
    std::ifstream kept(dir / "kept.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");

    for (const char* name : {"new.json", "kept.json"}) {
        EXPECT_EQ(Generate({"--name", "L", "--seed", "7", "--difficulty", "0.3", (dir / name).string()}), 0)
            << errors;
        EXPECT_TRUE(fs::is_regular_file(dir / name));
        EXPECT_GT(fs::file_size(dir / name), 1000u) << name;
    }
}

}  // namespace
}  // namespace sleigh

// Every input a fuzzer (or a person) found to crash the game is kept under fuzz/regressions/<target>/
// and replayed here through the game's own readers, so a fault that comes back fails the suite. An input
// may carry a <name>.expect file beside it: the error the game gives must contain its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "fuzz/FuzzTarget.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

struct RegressionInput {
    std::string target;
    std::filesystem::path file;
};

void PrintTo(const RegressionInput& c, std::ostream* out) { *out << c.target << " " << c.file.string(); }

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<RegressionInput> AllInputs() {
    std::vector<RegressionInput> inputs;
    for (const FuzzTarget& target : FuzzTargets()) {
        const std::filesystem::path dir = std::filesystem::path("fuzz/regressions") / target.name;
        if (!std::filesystem::is_directory(dir)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() != ".expect") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) inputs.push_back({target.name, file});
    }
    return inputs;
}

class FuzzRegressionTest : public ::testing::TestWithParam<RegressionInput> {};

TEST_P(FuzzRegressionTest, EndsInAClearErrorOrIsTaken) {
    const RegressionInput& input = GetParam();
    const FuzzTarget* target = FindFuzzTarget(input.target);
    ASSERT_TRUE(target);
    LogCapture log;  // the game's complaints about the input are expected; keep them off the output
    const std::string error = target->run(ReadAll(input.file));
    std::filesystem::path expectFile = input.file;
    expectFile += ".expect";
    if (std::filesystem::exists(expectFile)) {
        std::string expected = ReadAll(expectFile);
        while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
        EXPECT_NE(error.find(expected), std::string::npos) << "error: " << error;
    }
    if (input.target != "content") return;
    for (size_t start = 0; start < error.size();) {  // one error a line, each naming the file
        EXPECT_EQ(error.compare(start, 9, "fuzz.json"), 0) << error.substr(start);
        const size_t end = error.find('\n', start);
        start = end == std::string::npos ? error.size() : end + 1;
    }
}

std::string InputName(const ::testing::TestParamInfo<RegressionInput>& info) {
    std::string name = info.param.target + "_" + info.param.file.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kept, FuzzRegressionTest, ::testing::ValuesIn(AllInputs()), InputName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzRegressionTest);

}  // namespace
}  // namespace sleigh

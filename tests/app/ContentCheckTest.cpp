#include "app/ContentCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

// A full check runs on content or a data folder it has not seen; once passed, later starts only look for
// the files, until any content file changes.
TEST(ContentCheckTest, AFullCheckRunsOnceForTheSameContentAndAgainAfterAnEdit) {
    const fs::path dir = fs::temp_directory_path() / ("content-check-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "content" / "scenes");
    const auto write = [&](const char* file, const char* text) {
        std::ofstream(dir / "content" / file) << text;
    };
    write("scenes/main.json", R"({"objects": []})");
    write("scenes/level1.json", R"({"objects": [{"name": "A"}]})");
    const std::vector<std::string> scenes{"scenes/main.json", "scenes/level1.json"};
    LogCapture log;  // the fixture has no sounds
    EngineConfig config;
    config.contentDir = dir / "content";
    config.dataDir = dir / "data";
    Engine engine(config);
    ContentCheck check(config.contentDir, config.dataDir);

    check.Run(engine.Content(), scenes);
    EXPECT_TRUE(check.RanInFull());
    check.Run(engine.Content(), scenes);
    EXPECT_FALSE(check.RanInFull());
    ContentCheck elsewhere(config.contentDir, dir / "other-data");
    elsewhere.Run(engine.Content(), scenes);
    EXPECT_TRUE(elsewhere.RanInFull());

    write("scenes/level1.json", R"({"objects": [{"name": 7}]})");  // a different size: a changed file
    Engine fresh(config);
    EXPECT_THROW(check.Run(fresh.Content(), scenes), ContentError);
    EXPECT_TRUE(check.RanInFull());
    EXPECT_THROW(check.Run(fresh.Content(), scenes), ContentError) << "a failed check is never remembered";

    fs::remove(dir / "content" / "scenes" / "level1.json");
    Engine third(config);
    try {
        check.Run(third.Content(), scenes);
        ADD_FAILURE() << "a missing scene passed";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("scenes/level1.json: cannot be read", 0), 0u) << e.what();
    }
    fs::remove_all(dir);
}

// A copy that keeps sizes and change times (cp -p, rsync -t, an unpacked archive) does not hide a broken
// file: the check looks at the bytes.
TEST(ContentCheckTest, AFileBrokenWithItsSizeAndTimeKeptIsCheckedInFullAgain) {
    const fs::path dir = fs::temp_directory_path() / ("content-check-bytes-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "content" / "scenes");
    const fs::path level = dir / "content" / "scenes" / "level1.json";
    std::ofstream(dir / "content" / "scenes" / "main.json") << R"({"objects": []})";
    std::ofstream(level) << R"({"objects": [{"name": "A"}]})";
    const std::vector<std::string> scenes{"scenes/main.json", "scenes/level1.json"};
    LogCapture log;
    EngineConfig config;
    config.contentDir = dir / "content";
    config.dataDir = dir / "data";
    Engine engine(config);
    ContentCheck check(config.contentDir, config.dataDir);
    check.Run(engine.Content(), scenes);
    ASSERT_TRUE(check.RanInFull());

    const auto changed = fs::last_write_time(level);
    std::ofstream(level, std::ios::trunc) << R"({"objects": [{"name": 777}]})";  // the same size
    fs::last_write_time(level, changed);
    ASSERT_EQ(fs::file_size(level), 28u);
    Engine fresh(config);
    EXPECT_THROW(check.Run(fresh.Content(), scenes), ContentError);
    EXPECT_TRUE(check.RanInFull());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sleigh

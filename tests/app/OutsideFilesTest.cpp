// Every reader of files from outside the program, given a path that is not a regular file or is too
// large: each ends at once with an error naming the file, never waits on a fifo or reads a device for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestSupport.h"
#include "levelgen/LevelManifest.h"
#include "levelgen/SegmentLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/content/ContentLimits.h"
#include "platform/content/JsonText.h"
#include "replay/InputRecording.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

struct Reader {
    const char* name;
    std::function<void(const fs::path&)> read;  ///< throws, naming the file, when it cannot read it
};

const Reader kReaders[] = {
    {"content", [](const fs::path& p) { JsonText::ReadFile(p.string(), p.string()); }},
    {"sound recipes", [](const fs::path& p) { AudioLibrary::ReadRecipes(p.string()); }},
    {"segment library", [](const fs::path& p) { SegmentLibrary::Load(p); }},
    {"level manifest", [](const fs::path& p) { LevelManifest::Load(p); }},
    {"recording",
     [](const fs::path& p) {
         std::string error;
         if (!InputRecording::Load(p, error)) throw std::runtime_error(error);
     }},
};

class OutsideFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing::TempPath("outside-files-test");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(OutsideFilesTest, EveryReaderRefusesAFifoADeviceAndAFileBeyondItsLimit) {
    fs::create_symlink("/dev/zero", dir / "zero.json");
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    // Valid JSON, only too long: read in full it would pass.
    std::ofstream(dir / "huge.json") << "{}" << std::string(InputRecording::kMaxFileBytes, ' ');
    static_assert(InputRecording::kMaxFileBytes > ContentLimits::kMaxFileBytes);
    for (const Reader& reader : kReaders) {
        for (const char* name : {"zero.json", "fifo.json", "huge.json"}) {
            const fs::path file = dir / name;
            const int result = testing::RunInChild(10, [&] {
                try {
                    reader.read(file);
                    return 1;
                } catch (const std::exception& e) {
                    return std::string(e.what()).find(file.string()) != std::string::npos ? 0 : 2;
                }
            });
            EXPECT_EQ(result, 0) << reader.name << " reading " << name
                                 << " (1: read it, 2: did not name it, 142: waited for ever)";
        }
    }
}

}  // namespace
}  // namespace sleigh

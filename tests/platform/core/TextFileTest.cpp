/*
 * Checks reading and atomic writing of whole text files against real entries in a temporary folder
 * that is rebuilt for each test. The read test runs a table of paths and size limits, each in a
 * child process, and compares the text or the kind of error. The write test replaces one file
 * repeatedly, then shows that other kinds of entry are refused and left as they were.
 */
#include "platform/core/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;
using Kind = TextFile::Error::Kind;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing::TempPath("text-file-test");
        // Leftovers of a run that was cut short must go first: creating a symlink or fifo fails if
        // its name is taken.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(TextFileTest, ReadsOnlyRegularFilesUpToTheLimit) {
    std::ofstream(dir / "small") << "0123456789";
    fs::create_symlink(dir / "small", dir / "link");
    fs::create_symlink("/dev/zero", dir / "zero");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "a-file") << "x";
    struct Case {
        const char* name;
        size_t limit;
        std::optional<Kind> failure;  ///< none: reads "0123456789"
    };
    // The limit is inclusive: ten bytes pass with 10 and fail with 9. Reading follows a link to a
    // regular file, and a path that runs through a file counts as missing.
    const Case cases[] = {
        {"small", 10, std::nullopt},      {"link", 10, std::nullopt},
        {"small", 9, Kind::TooLarge},     {"zero", 1000, Kind::NotRegular},
        {"fifo", 1000, Kind::NotRegular}, {"folder", 1000, Kind::NotRegular},
        {"absent", 1000, Kind::Missing},  {"a-file/below", 1000, Kind::Missing},
    };
    for (const Case& c : cases) {
        // Opening a fifo without a writer can block and /dev/zero never ends, so a wrong read must
        // not run in the test process itself. Exit code 1 means wrong text or an expected error
        // that never came, 2 a wrong or unexpected error.
        const int result = testing::RunInChild(10, [&] {
            try {
                return TextFile::ReadText(dir / c.name, c.limit) == "0123456789" && !c.failure ? 0 : 1;
            } catch (const TextFile::Error& e) {
                const bool namesFile = std::string(e.what()).rfind((dir / c.name).string() + ": ", 0) == 0;
                return c.failure == e.kind && namesFile ? 0 : 2;
            }
        });
        EXPECT_EQ(result, 0) << c.name << " with a limit of " << c.limit;
    }
}

TEST_F(TextFileTest, WritesReplaceARegularFileKeepingItsModeAndRefuseAnythingElse) {
    const fs::path file = dir / "scene.json";
    TextFile::WriteAtomically(file, "first");
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    TextFile::WriteAtomically(file, "second, unsynced", TextFile::Sync::None);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    // Taken after two writes, so only the two below count, though the last stores identical text.
    const long writes = TextFile::Writes();
    TextFile::WriteAtomically(file, "second");
    EXPECT_EQ(TextFile::ReadText(file, 100), "second");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    TextFile::WriteAtomically(file, "second", TextFile::Sync::None);  // counted alike: the page copies it
    EXPECT_EQ(TextFile::Writes(), writes + 2);

    fs::create_symlink(file, dir / "link");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    for (const char* name : {"link", "fifo", "folder"}) {
        try {
            TextFile::WriteAtomically(dir / name, "third");
            ADD_FAILURE() << name << " was written";
        } catch (const TextFile::Error& e) {
            EXPECT_EQ(e.kind, Kind::NotRegular) << name;
        }
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_EQ(TextFile::ReadText(file, 100), "second");  // not written through the link
    EXPECT_THROW(TextFile::WriteAtomically(dir / "missing-folder" / "x", "y"), TextFile::Error);
    // The four are scene.json, link, fifo and folder; the failed write must not create
    // missing-folder either.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 4) << "a temporary was left behind";
}

}  // namespace
}  // namespace sleigh

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"

namespace sleigh {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("prefs-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        file = dir / "prefs.json";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& text) {
        std::filesystem::create_directories(dir);
        std::ofstream(file) << text;
    }
    std::filesystem::path dir, file;
};

TEST_F(PreferencesTest, ValuesSurviveARestartAndEraseAll) {
    {
        Preferences p(file);
        EXPECT_EQ(p.GetInt("Level", 0), 0);
        p.SetInt("Level", 3);
        p.SetInt("COINS", -380);
    }
    Preferences again(file);
    EXPECT_EQ(again.GetInt("Level"), 3);
    EXPECT_EQ(again.GetInt("COINS"), -380);
    again.DeleteAll();
    EXPECT_FALSE(Preferences(file).HasKey("Level"));
}

TEST_F(PreferencesTest, AnOverlayIsReadUntilTheKeyIsWrittenAndNeverStored) {
    {
        Preferences p(file);
        p.SetInt("Level", 2);
        p.Overlay("Level", 6);
        EXPECT_EQ(p.GetInt("Level"), 6);
        EXPECT_TRUE(p.HasKey("Level"));
        EXPECT_EQ(p.Values().at("Level"), 6);  // what a recording of the run starts from
    }
    EXPECT_EQ(Preferences(file).GetInt("Level"), 2);  // the overlay never reached the file
    Preferences p(file);
    p.Overlay("Level", 6);
    p.SetInt("Level", 7);  // a won level stores the next one and ends the overlay
    p.Flush();
    EXPECT_EQ(p.GetInt("Level"), 7);
    EXPECT_EQ(Preferences(file).GetInt("Level"), 7);
    p.Overlay("Level", 3);
    p.DeleteAll();
    EXPECT_EQ(p.GetInt("Level", 0), 0);
    p.Overlay("Fresh", 4);
    p.DeleteKey("Fresh");
    EXPECT_FALSE(p.HasKey("Fresh"));
}

TEST_F(PreferencesTest, WritesReplaceTheFileWithoutLeavingTemporaries) {
    Preferences p(file);
    for (int i = 0; i < 5; ++i) {
        p.SetInt("Level", i);
        p.Flush();
    }
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        ++files;
        EXPECT_EQ(e.path().filename(), "prefs.json");
    }
    EXPECT_EQ(files, 1);
}

// Changes are written at the end of a frame at most once per interval of real time; a flush writes at
// once, and nothing is written when nothing changed.
TEST_F(PreferencesTest, ChangesAreCoalescedIntoOneWritePerIntervalOfRealTime) {
    double now = 100.0;
    Preferences p(file, [&now] { return now; });
    const auto stored = [&] { return Preferences(file).GetInt("COINS", -1); };
    struct Frame {
        double at;
        int coins;
        int writesAfter;
        int storedAfter;
    };
    const Frame frames[] = {
        {100.00, 1, 1, 1},  // the first change goes at once
        {100.10, 2, 1, 1}, {100.20, 3, 1, 1},
        {100.25, 4, 2, 4},  // the interval has passed: the latest value goes, once
        {100.30, 4, 2, 4},  // unchanged: nothing to write
        {100.40, 5, 2, 4}, {100.60, 6, 3, 6},
    };
    for (const Frame& f : frames) {
        now = f.at;
        p.SetInt("COINS", f.coins);
        p.EndFrame();
        EXPECT_EQ(p.Writes(), f.writesAfter) << "at " << f.at;
        EXPECT_EQ(stored(), f.storedAfter) << "at " << f.at;
    }
    now = 100.7;
    p.SetInt("COINS", 7);
    p.EndFrame();
    EXPECT_EQ(stored(), 6);
    p.Flush();  // a won level, a pause, focus loss
    EXPECT_EQ(stored(), 7);
    EXPECT_FALSE(p.Dirty());
    p.Flush();
    EXPECT_EQ(p.Writes(), 4);
}

TEST_F(PreferencesTest, QuittingWritesWhatIsUnsaved) {
    double now = 0.0;
    {
        Preferences p(file, [&now] { return now; });
        p.SetInt("COINS", 1);
        p.EndFrame();
        p.SetInt("COINS", 2);
        p.EndFrame();
        EXPECT_EQ(Preferences(file).GetInt("COINS"), 1);
    }
    EXPECT_EQ(Preferences(file).GetInt("COINS"), 2);
}

TEST_F(PreferencesTest, BrokenFilesStartWithDefaultsAndKeepABackup) {
    const char* broken[] = {"{\"Level\": 3",
                            "[1,2]",
                            "{\"Level\": \"three\"}",
                            "\x01\x02garbage",
                            "{\"Level\": 99999999999}",
                            "{\"COINS\": 18446744073709551615}",
                            "{\"COINS\": 2147483648}",
                            "{\"COINS\": 1e999}"};
    for (const char* text : broken) {
        std::filesystem::remove_all(dir);
        Write(text);
        LogCapture log;
        Preferences p(file);
        EXPECT_EQ(p.GetInt("Level", 0), 0) << text;
        EXPECT_EQ(p.GetInt("COINS", 0), 0) << text;
        EXPECT_EQ(log.ErrorCount(), 1) << text;
        EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.bad")) << text;
        p.SetInt("Level", 1);  // the broken read is never written back over the backup
        std::ifstream backup(dir / "prefs.json.bad");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), text);
    }
}

// A device, a fifo or a file beyond the limit is no saved progress: set aside like a damaged file, and the
// game plays on and saves a fresh file.
TEST_F(PreferencesTest, AFileThatCannotBeSavedProgressIsSetAsideAndTheGamePlaysOn) {
    const std::function<void()> makers[] = {
        [&] { std::filesystem::create_symlink("/dev/zero", file); },
        [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); },
        [&] { std::ofstream(file) << "{\"Level\": 3}" << std::string(Preferences::kMaxFileBytes, ' '); },
    };
    for (const auto& make : makers) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        make();
        const int failures = testing::RunInChild(10, [&] {
            LogCapture log;
            Preferences p(file);
            int failed = p.GetInt("Level", 0) != 0;
            failed += log.ErrorCount() != 1;
            p.SetInt("Level", 1);
            p.Flush();
            failed += !p.LastWriteSucceeded() || Preferences(file).GetInt("Level") != 1;
            return failed;
        });
        EXPECT_EQ(failures, 0) << "case " << (&make - makers);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "case " << (&make - makers);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / "prefs.json.bad")))
            << "case " << (&make - makers);
    }
}

TEST_F(PreferencesTest, AFailedWriteKeepsTheValueForTheRun) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "not-a-folder") << "x";  // the data folder is a file: nothing can be written
    LogCapture log;
    Preferences p(dir / "not-a-folder" / "prefs.json");
    p.SetInt("Level", 4);
    p.Flush();
    p.SetInt("Level", 5);
    p.Flush();
    EXPECT_EQ(p.GetInt("Level"), 5);
    EXPECT_FALSE(p.LastWriteSucceeded());
    EXPECT_EQ(log.ErrorCount(), 1);  // logged once, not on every set
}

TEST_F(PreferencesTest, TemporariesOfKilledSavesGoOnLoadAndThoseOfLiveWritersStay) {
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    Write("{\"Level\": 2}");
    const auto killed = dir / ("prefs.json.tmp-" + std::to_string(dead));
    const auto writing = dir / ("prefs.json.tmp-" + std::to_string(getppid()));
    const auto other = dir / "prefs.json.tmp-notes";
    for (const auto& path : {killed, writing, other}) std::ofstream(path) << "{";
    Preferences p(file);
    EXPECT_EQ(p.GetInt("Level"), 2);
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(writing));
    EXPECT_TRUE(std::filesystem::exists(other));
}

/// Runs `check` in a child process that cannot read files it does not own (root reads everything, so
/// a root test drops to an ordinary user first); the child's exit code is the number of failed checks.
int RunUnprivileged(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(PreferencesTest, UnreadableSavedProgressIsSaidAndNeverOverwritten) {
    const std::string saved = "{\"Level\": 7}";
    for (const bool folderLocked : {false, true}) {
        Write(saved);
        ASSERT_EQ(chmod((folderLocked ? dir : file).c_str(), 0), 0);
        const int failures = RunUnprivileged([&] {
            LogCapture log;
            Preferences p(file);
            int failed = 0;
            failed += p.GetInt("Level", 0) != 0;
            failed +=
                !log.Contains("saved progress in " + file.string() + " cannot be read (Permission denied)");
            p.SetInt("Level", 1);
            failed += p.GetInt("Level") != 1;  // the run goes on with the value in memory
            failed += log.ErrorCount() != 1;
            return failed;
        });
        EXPECT_EQ(failures, 0) << (folderLocked ? "folder" : "file");
        chmod(dir.c_str(), 0755);
        chmod(file.c_str(), 0644);
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.bad"));
    }
}

}  // namespace
}  // namespace sleigh

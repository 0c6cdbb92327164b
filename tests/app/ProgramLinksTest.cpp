#ifdef SLEIGH_HAS_WINDOW
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace sleigh {
namespace {

std::string Output(const std::string& command) {
    std::string text;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer;
    for (size_t n; pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
        text.append(buffer.data(), n);
    return text;
}

// A headless run starts without the window, GL and sound libraries: the program that runs it links
// none of them, and hands a windowed run to the one that does.
TEST(ProgramLinksTest, TheHeadlessProgramLinksNoWindowGlOrSoundLibrary) {
    const std::string libraries = Output(std::string("ldd ") + SLEIGH_GAME_PROGRAM);
    ASSERT_NE(libraries.find("libBullet"), std::string::npos) << libraries;
    for (const char* library : {"libSDL2", "libGL", "libopenal", "libfreetype", "libX11", "libpulse"})
        EXPECT_EQ(libraries.find(library), std::string::npos) << library;
    // The windowed path still reads its options and reports as before, from the window program.
    const std::string said = Output(std::string(SLEIGH_GAME_PROGRAM) +
                                    " --content /nonexistent/content --data-dir /nonexistent/data 2>&1");
    EXPECT_NE(said.find("sleighride: content folder /nonexistent/content not found"), std::string::npos)
        << said;
}

}  // namespace
}  // namespace sleigh
#endif

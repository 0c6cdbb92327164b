// The sanitizer build's leak check: system libraries' leaks are suppressed (tests/lsan.supp, named by the
// asan test preset), the game's own leaks still fail a test.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sleigh {
namespace {

// The leak check runs at exit, after SDL has closed the display and Mesa has unloaded its driver: the
// driver's allocations then have stacks in no known library, which no suppression can name, and its
// still-referenced data looks leaked. Loading the software driver here, never to be unloaded, keeps the
// driver and what it holds known until the check. Without that driver (another GL) this does nothing.
[[maybe_unused]] const bool kGlDriverKept =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE) != nullptr;

constexpr uintptr_t kScramble = 0x5A5A5A5A5A5A5A5AULL;

/// A block nothing points at, as code that forgot it would leave: only its scrambled address is kept,
/// and the frame that held the real one is gone when the check looks.
[[gnu::noinline]] uintptr_t Leak() {
    void* block = std::malloc(64);
    std::memset(block, 1, 64);
    return reinterpret_cast<uintptr_t>(block) ^ kScramble;
}

TEST(SanitizerTest, TheGamesOwnLeaksAreStillFound) {
    const char* options = std::getenv("LSAN_OPTIONS");
    ASSERT_TRUE(options && std::strstr(options, "suppressions=")) << "run through ctest --preset asan";
    const uintptr_t scrambled = Leak();
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 1);
    std::free(reinterpret_cast<void*>(scrambled ^ kScramble));
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

}  // namespace
}  // namespace sleigh
#endif

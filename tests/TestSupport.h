#pragma once
// Small checks and builders shared by the test suites.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/math/Vec3.h"

namespace sleigh::testing {

/// One frame at 60 frames a second: the frame length of every test unless it says otherwise.
inline constexpr double kFrame = TimeState::kFrameSeconds;

/// A path in the temporary folder that is this test process's own, so that test programs run side by side
/// (the plain and the sanitizer build, two checkouts) never share a data folder.
inline std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

/// Removes a test's folder, quietly: a game still open may be writing into its data folder from a worker
/// (the collision meshes it keeps), and a clean-up that races with it is no failure of the test.
inline void RemoveTree(const std::filesystem::path& path) {
    std::error_code ec;
    for (int attempt = 0; attempt < 5; ++attempt)
        if (std::filesystem::remove_all(path, ec), !ec) return;
}

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Runs `check` in a child process that is ended after `seconds` (a reader that waits for ever fails
/// instead of hanging the suite); gives the child's exit code, or 128 + the signal that ended it.
inline int RunInChild(unsigned seconds, const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(seconds);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// A component made through the registry, as content makes it (only those are copied by clones).
template <class T>
T& AddAuthored(SceneObject& object, const char* type) {
    return static_cast<T&>(object.AddBehaviour(Engine::Current().Registry().Create(type)));
}

}  // namespace sleigh::testing

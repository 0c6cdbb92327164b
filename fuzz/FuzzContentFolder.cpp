/*
 * Builds the folder on the first call and returns the same path afterwards.
 */
#include "fuzz/FuzzContentFolder.h"

#include <unistd.h>

#include <string>

namespace sleigh {

const std::filesystem::path& FuzzContentFolder() {
    static const std::filesystem::path dir = [] {
        const auto d =
            std::filesystem::temp_directory_path() / ("sleigh-fuzz-content-" + std::to_string(getpid()));
        // Clears what an earlier process with the same id left, or making the links would throw;
        // links are removed without being followed.
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d / "data");
        for (const char* folder : {"scenes", "templates"})
            std::filesystem::create_directory_symlink(std::filesystem::path(SLEIGH_CONTENT_DIR) / folder,
                                                      d / folder);
        return d;
    }();
    return dir;
}

}  // namespace sleigh

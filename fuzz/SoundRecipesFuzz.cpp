#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "fuzz/FuzzTarget.h"
#include "platform/audio/AudioLibrary.h"

namespace sleigh {
namespace {

/// Low, so that long sounds render quickly; the reading of the recipes is the same at any rate.
constexpr int kSampleRate = 8000;

}  // namespace

std::string FuzzSoundRecipes(std::string_view input) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sleigh-fuzz-audio-" + std::to_string(getpid()) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(input.data(), input.size());
    try {
        AudioLibrary::LoadFile(file.string(), kSampleRate);
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        if (message.rfind(file.string() + ": ", 0) != 0)
            FuzzFault("a sound error does not name its file: " + message);
        return message;
    }
    return {};
}

}  // namespace sleigh

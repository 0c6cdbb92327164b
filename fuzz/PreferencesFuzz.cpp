#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "fuzz/FirstLoggedError.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Preferences.h"

namespace sleigh {
namespace {

/// A file the game took must give it every value exactly as written.
void CheckValuesKept(std::string_view input, const Preferences& prefs) {
    const nlohmann::json data = nlohmann::json::parse(input.begin(), input.end(), nullptr, false);
    if (data.is_discarded() || !data.is_object()) FuzzFault("a file that is not an object of keys was taken");
    for (const auto& [key, value] : data.items()) {
        if (!value.is_number_integer()) FuzzFault("a value that is not an integer was taken: " + key);
        const bool fits = value.is_number_unsigned()
                              ? value.get<uint64_t>() <= uint64_t(INT32_MAX)
                              : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
        if (!fits || prefs.GetInt(key, 0) != value.get<int64_t>())
            FuzzFault("key " + key + " was read as " + std::to_string(prefs.GetInt(key, 0)) + ", not " +
                      value.dump());
    }
}

}  // namespace

// Whatever the file holds, the game starts: a file it cannot use is set aside whole, never lost; one it
// takes gives every value as written; and once the game has saved, the saved values read back.
std::string FuzzPreferences(std::string_view input) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sleigh-fuzz-prefs-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "prefs.json";
    std::filesystem::path backup = file;
    backup += ".bad";
    std::ofstream(file, std::ios::binary).write(input.data(), input.size());

    std::string error;
    {
        const FirstLoggedError logged(error);
        Preferences prefs(file);
        if (!std::filesystem::exists(backup)) CheckValuesKept(input, prefs);
        const int level = prefs.GetInt("Level", 0);
        prefs.SetInt("Level", level == INT32_MAX ? 0 : level + 1);
        prefs.Flush();
        const Preferences again(file);
        if (again.GetInt("Level", 0) != prefs.GetInt("Level", 0))
            FuzzFault("a saved value did not read back");
    }
    if (std::filesystem::exists(backup)) {
        std::ifstream kept(backup, std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(kept), {}) != input)
            FuzzFault("the set-aside file changed");
        if (error.empty()) FuzzFault("a file was set aside without a word");
    }
    return error;
}

}  // namespace sleigh

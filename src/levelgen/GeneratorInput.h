#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace sleigh {

/// The generator's input files (the level manifest, the segment library, the themes), read the same way:
/// a failure throws std::runtime_error naming the file.
namespace GeneratorInput {

/// The file's text; `what` names the kind of file in the message ("the level manifest").
std::string Read(const std::filesystem::path& file, const char* what);
/// `text` parsed; `name` is the file it came from.
nlohmann::json Parse(const std::string& text, const std::string& name);
/// As Parse, and the whole file must be one JSON object.
nlohmann::json ParseObject(const std::string& text, const std::string& name);

}  // namespace GeneratorInput
}  // namespace sleigh

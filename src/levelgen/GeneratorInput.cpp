/*
 * Wraps file reading and JSON parsing so their own exceptions leave as std::runtime_error with
 * context added.
 */
#include "levelgen/GeneratorInput.h"

#include <stdexcept>

#include "platform/content/ContentLimits.h"
#include "platform/core/TextFile.h"

namespace sleigh::GeneratorInput {

std::string Read(const std::filesystem::path& file, const char* what) {
    try {
        return TextFile::ReadText(file, ContentLimits::kMaxFileBytes);
    } catch (const TextFile::Error& e) {
        // Adds only the kind of file; any path in the message comes from e.what().
        throw std::runtime_error(std::string("cannot read ") + what + " " + e.what());
    }
}

nlohmann::json Parse(const std::string& text, const std::string& name) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Empty text ends here too, as a parse error.
        throw std::runtime_error(name + ": not JSON (" + e.what() + ")");
    }
}

nlohmann::json ParseObject(const std::string& text, const std::string& name) {
    nlohmann::json data = Parse(text, name);
    // Valid JSON such as [] or 3 passes Parse and is stopped here.
    if (!data.is_object()) throw std::runtime_error(name + " must be an object");
    return data;
}

}  // namespace sleigh::GeneratorInput

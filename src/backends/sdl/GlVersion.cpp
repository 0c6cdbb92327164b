/*
 * Reads a GL_VERSION string into an API flag and version numbers, then tests those against the
 * minimum for the shader kind in use.
 */
#include "backends/sdl/GlVersion.h"

#include <charconv>

namespace sleigh {
namespace {

/// Reads "N.M" from the front of `text`.
bool ReadMajorMinor(std::string_view text, int& major, int& minor) {
    const char* end = text.data() + text.size();
    auto [afterMajor, majorError] = std::from_chars(text.data(), end, major);
    // The end check comes before the dereference because a string_view need not be
    // null-terminated.
    if (majorError != std::errc() || afterMajor == end || *afterMajor != '.') return false;
    auto [afterMinor, minorError] = std::from_chars(afterMajor + 1, end, minor);
    return minorError == std::errc() && afterMinor != afterMajor + 1;
}

}  // namespace

std::optional<GlVersion> GlVersion::Parse(std::string_view text) {
    constexpr std::string_view kEsPrefix = "OpenGL ES ";
    GlVersion version;
    if (text.substr(0, kEsPrefix.size()) == kEsPrefix) {
        version.es = true;
        text.remove_prefix(kEsPrefix.size());
        // "OpenGL ES-CM 1.1" and the like name a profile before the number.
    }
    // With "OpenGL ES-CM 1.1" the prefix does not match, so the number is sought at 'O' and the
    // result is empty.
    if (!ReadMajorMinor(text, version.major, version.minor)) return std::nullopt;
    return version;
}

bool GlVersion::Suffices(bool esShaders) const {
    if (es != esShaders) return false;
    const int needMajor = 3, needMinor = es ? 0 : 3;
    // Desktop 4.0 passes although its minor is below 3.
    return major > needMajor || (major == needMajor && minor >= needMinor);
}

}  // namespace sleigh

#pragma once
#include <atomic>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sleigh {

/// JSON text as the game reads it from files it does not control: content, sound recipes,
/// preferences, recordings.
class JsonText {
public:
    /// Parses `text`. Throws ContentError "`file`: ..." when it is not JSON, holds a number beyond the
    /// range of a double, or nests deeper than ContentLimits::kMaxJsonDepth (JsonReader gives up at that
    /// depth, and the text is checked before nlohmann's parser sees it, so nothing recurses that deep).
    /// With `stop`, a parse on a worker that gives up (throws Stopped) as soon as `stop` turns true: the
    /// same JSON otherwise.
    static nlohmann::json Parse(std::string_view text, std::string_view file,
                                const std::atomic<bool>* stop = nullptr);
    /// Reads and parses a whole file; throws ContentError naming it when it cannot be read or parsed.
    static nlohmann::json ReadFile(const std::string& path, std::string_view name,
                                   const std::atomic<bool>* stop = nullptr);
    /// Thrown by a parse whose `stop` turned true.
    struct Stopped : std::exception {
        const char* what() const noexcept override { return "parse stopped"; }
    };
    /// A value for an error message: one line of at most ContentLimits::kMaxQuotedChars characters,
    /// deep or long values cut short with "...".
    static std::string Quote(const nlohmann::json& value);
    /// `value` as text laid out like dump(2), two spaces a level, but with each list of plain values
    /// (numbers, strings, booleans, null) on one line, and each object whose members are plain values or
    /// such lists: a point or a vector is one line instead of five. Ends without a newline.
    static std::string Write(const nlohmann::json& value);
    /// The deepest nesting of arrays and objects in `text`, and the line where it is first reached.
    static int NestingDepth(std::string_view text, int stopAt, int* line = nullptr);
};

}  // namespace sleigh

#pragma once
#include <atomic>
#include <nlohmann/json.hpp>
#include <string_view>

namespace sleigh {

/// A quick reader for well-formed JSON as the content files hold it: it builds the very value
/// nlohmann's parser builds (the same number types and values, the last of two equal keys kept),
/// straight from the text, without the parser's token buffer and event calls. What it does not take
/// (any error, a byte order mark, an escape or a byte beyond ASCII in a text, an integer of more than 18
/// digits, a number out of range) it declines, and the caller parses with nlohmann, which gives the same
/// value or its own error message.
class JsonReader {
public:
    /// Reads `text` into `out`; false when declined (`out` is then left in no particular state), also
    /// for a text nesting deeper than ContentLimits::kMaxJsonDepth (the reader recurses once a level).
    /// With `stop`, throws JsonText::Stopped soon after `stop` turns true.
    static bool Read(std::string_view text, nlohmann::json& out, const std::atomic<bool>* stop = nullptr);
};

}  // namespace sleigh

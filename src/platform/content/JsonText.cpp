#include "platform/content/JsonText.h"

#include <fstream>
#include <sstream>

#include "platform/content/ContentLimits.h"
#include "platform/core/Errors.h"

namespace sleigh {
namespace {

using Json = nlohmann::json;

/// Containers inside a quoted value are shown this deep; deeper ones read "[...]" or "{...}".
constexpr int kQuotedDepth = 3;

void QuoteInto(const Json& value, std::string& out, int depth);

void QuoteItems(const Json& value, std::string& out, int depth) {
    const bool isObject = value.is_object();
    out += isObject ? '{' : '[';
    if (depth >= kQuotedDepth && !value.empty()) {
        out += "...";
    } else {
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= ContentLimits::kMaxQuotedChars;
             ++it) {
            if (!first) out += ", ";
            first = false;
            if (isObject) out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
            QuoteInto(*it, out, depth + 1);
        }
    }
    out += isObject ? '}' : ']';
}

void QuoteInto(const Json& value, std::string& out, int depth) {
    if (value.is_array() || value.is_object()) {
        QuoteItems(value, out, depth);
        return;
    }
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// Cuts `text` to at most `size` bytes without splitting a UTF-8 sequence.
void CutAt(std::string& text, size_t size) {
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    text.resize(size);
}

}  // namespace

int JsonText::NestingDepth(std::string_view text, int stopAt, int* line) {
    int depth = 0;
    int deepest = 0;
    int lineNumber = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++lineNumber;
        } else if (c == '"') {
            // Skip the string: brackets inside it do not nest.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (line) *line = lineNumber;
                if (deepest > stopAt) return deepest;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

Json JsonText::Parse(std::string_view text, std::string_view file) {
    const std::string name(file);
    int line = 0;
    if (NestingDepth(text, ContentLimits::kMaxJsonDepth, &line) > ContentLimits::kMaxJsonDepth) {
        throw ContentError(name + ": lists and objects nest deeper than " +
                           std::to_string(ContentLimits::kMaxJsonDepth) + " levels (line " +
                           std::to_string(line) + ")");
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw ContentError(name + ": malformed JSON: " + e.what());
    } catch (const Json::exception& e) {
        // A number beyond the range of a double ("1e999") is reported as out of range, not as a parse error.
        throw ContentError(name + ": unreadable JSON: " + e.what());
    }
}

Json JsonText::ReadFile(const std::string& path, std::string_view name) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in && !in.eof()) throw ContentError(std::string(name) + ": cannot be read (looked in " + path + ")");
    return Parse(text.str(), name);
}

std::string JsonText::Quote(const Json& value) {
    std::string out;
    QuoteInto(value, out, 0);
    if (out.size() > ContentLimits::kMaxQuotedChars) {
        CutAt(out, ContentLimits::kMaxQuotedChars - 3);
        out += "...";
    }
    return out;
}

}  // namespace sleigh

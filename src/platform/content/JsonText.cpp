#include "platform/content/JsonText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "platform/content/ContentLimits.h"
#include "platform/content/JsonReader.h"
#include "platform/core/Errors.h"
#include "platform/core/TextFile.h"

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

bool IsPlain(const Json& value) { return !value.is_array() && !value.is_object(); }

bool IsPlainList(const Json& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), IsPlain);
}

/// Written on one line: a list of plain values, or an object of plain values and such lists.
bool IsOneLine(const Json& value) {
    if (value.is_array()) return IsPlainList(value);
    return std::all_of(value.begin(), value.end(),
                       [](const Json& v) { return IsPlain(v) || IsPlainList(v); });
}

void WriteScalar(const Json& value, std::string& out) {
    out += value.dump(-1, ' ', false, Json::error_handler_t::strict);
}

void WriteInto(const Json& value, std::string& out, int indent) {
    if (IsPlain(value)) {
        WriteScalar(value, out);
        return;
    }
    const bool isObject = value.is_object();
    if (value.empty()) {
        out += isObject ? "{}" : "[]";
        return;
    }
    const bool oneLine = IsOneLine(value);
    const std::string inner =
        oneLine ? std::string() : "\n" + std::string(static_cast<size_t>(indent) + 2, ' ');
    out += isObject ? '{' : '[';
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it != value.begin()) out += oneLine ? ", " : ",";
        out += inner;
        if (isObject) {
            WriteScalar(Json(it.key()), out);
            out += ": ";
        }
        WriteInto(*it, out, indent + 2);
    }
    if (!oneLine) out += "\n" + std::string(static_cast<size_t>(indent), ' ');
    out += isObject ? '}' : ']';
}

/// What NestingDepth looks for in each byte.
enum class Mark : unsigned char { None, Quote, Open, Close };

constexpr std::array<Mark, 256> kMarks = [] {
    std::array<Mark, 256> marks{};
    marks['"'] = Mark::Quote;
    marks['['] = Mark::Open;
    marks['{'] = Mark::Open;
    marks[']'] = Mark::Close;
    marks['}'] = Mark::Close;
    return marks;
}();

/// The index of the quote that closes the string opening before `from`, or text.size() when none does.
size_t StringEnd(std::string_view text, size_t from) {
    for (size_t at = from; at < text.size();) {
        const void* found = std::memchr(text.data() + at, '"', text.size() - at);
        if (!found) return text.size();
        const size_t quote = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        size_t slashes = 0;
        while (quote - slashes > from && text[quote - slashes - 1] == '\\') ++slashes;
        if (slashes % 2 == 0) return quote;  // an odd run of backslashes escapes the quote
        at = quote + 1;
    }
    return text.size();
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
    size_t deepestAt = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        switch (kMarks[static_cast<unsigned char>(text[i])]) {
            case Mark::None:
                break;
            case Mark::Quote:
                i = StringEnd(text, i + 1);  // brackets inside a string do not nest
                break;
            case Mark::Open:
                if (++depth > deepest) {
                    deepest = depth;
                    deepestAt = i;
                    if (deepest > stopAt) i = text.size();
                }
                break;
            case Mark::Close:
                --depth;
                break;
        }
    }
    // Lines are counted only up to where the deepest point was reached, once.
    if (line && deepest > 0)
        *line =
            1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(deepestAt), '\n'));
    return deepest;
}

Json JsonText::Parse(std::string_view text, std::string_view file, const std::atomic<bool>* stop) {
    // The reader takes no text nesting past the limit, so the nesting is checked only where it declines.
    if (Json value; JsonReader::Read(text, value, stop)) return value;
    const std::string name(file);
    int line = 0;
    if (NestingDepth(text, ContentLimits::kMaxJsonDepth, &line) > ContentLimits::kMaxJsonDepth) {
        throw ContentError(name + ": lists and objects nest deeper than " +
                           std::to_string(ContentLimits::kMaxJsonDepth) + " levels (line " +
                           std::to_string(line) + ")");
    }
    try {
        if (!stop) return Json::parse(text.begin(), text.end());
        // Keeping every value, the callback parser builds the same JSON as the plain one.
        return Json::parse(text.begin(), text.end(), [stop](int, Json::parse_event_t, Json&) {
            if (stop->load(std::memory_order_relaxed)) throw Stopped();
            return true;
        });
    } catch (const Json::parse_error& e) {
        throw ContentError(name + ": malformed JSON: " + e.what());
    } catch (const Json::exception& e) {
        // A number beyond the range of a double ("1e999") is reported as out of range, not as a parse error.
        throw ContentError(name + ": unreadable JSON: " + e.what());
    }
}

Json JsonText::ReadFile(const std::string& path, std::string_view name, const std::atomic<bool>* stop) {
    std::string text;
    try {
        text = TextFile::ReadText(path, ContentLimits::kMaxFileBytes);
    } catch (const TextFile::Error& e) {
        const std::string where =
            e.kind == TextFile::Error::Kind::Missing ? "looked in " + path : path + " " + e.reason;
        throw ContentError(std::string(name) + ": cannot be read (" + where + ")");
    }
    return Parse(text, name, stop);
}

std::string JsonText::Write(const Json& value) {
    std::string out;
    WriteInto(value, out, 0);
    return out;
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

#include "platform/content/JsonReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/content/ContentLimits.h"
#include "platform/content/JsonText.h"

namespace sleigh {
namespace {

using Json = nlohmann::json;

/// Containers read between two looks at the stop flag.
constexpr int kStopCheckEvery = 64;
/// Integers of up to this many digits cannot overflow an int64; longer ones are left to nlohmann.
constexpr int kMaxIntegerDigits = 18;
/// A number token longer than this is left to nlohmann (no content number comes near it).
constexpr size_t kMaxNumberChars = 64;
/// The largest power of ten and the largest whole number a double holds exactly (with all below them).
constexpr int kMaxExactPower = 22;
constexpr uint64_t kMaxExactDigits = uint64_t{1} << 53;
constexpr double kPowersOfTen[kMaxExactPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
public:
    Reader(std::string_view text, const std::atomic<bool>* stop)
        : _at(text.data()), _end(text.data() + text.size()), _stop(stop) {}

    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out)) return false;
        SkipSpace();
        return _at == _end;
    }

private:
    void SkipSpace() {
        while (_at < _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    }

    bool Value(Json& out) {
        if (_at == _end) return false;
        switch (*_at) {
            case '{':
                return Object(out);
            case '[':
                return Array(out);
            case '"': {
                out = Json::value_t::string;
                return Text(*out.get_ptr<Json::string_t*>());
            }
            case 't':
                return Word("true", out, Json(true));
            case 'f':
                return Word("false", out, Json(false));
            case 'n':
                return Word("null", out, Json(nullptr));
            default:
                return Number(out);
        }
    }

    bool Word(std::string_view word, Json& out, Json value) {
        if (static_cast<size_t>(_end - _at) < word.size() || std::memcmp(_at, word.data(), word.size()) != 0)
            return false;
        _at += word.size();
        out = std::move(value);
        return true;
    }

    /// A text without escapes, control characters or bytes beyond ASCII (the rest is declined).
    bool Text(std::string& out) {
        const char* start = ++_at;
        while (_at < _end) {
            const auto c = static_cast<unsigned char>(*_at);
            if (c == '"') {
                out.assign(start, static_cast<size_t>(_at - start));
                ++_at;
                return true;
            }
            if (c < 0x20 || c == '\\' || c >= 0x80) return false;
            ++_at;
        }
        return false;
    }

    /// The JSON number grammar; integers become unsigned (or, negative, signed) as nlohmann's do.
    bool Number(Json& out) {
        const char* start = _at;
        const bool negative = _at < _end && *_at == '-';
        if (negative) ++_at;
        if (_at == _end || !IsDigit(*_at)) return false;
        const char* digits = _at;
        if (*_at == '0')
            ++_at;
        else
            while (_at < _end && IsDigit(*_at)) ++_at;
        const char* integerEnd = _at;
        bool fraction = false;
        if (_at < _end && *_at == '.') {
            fraction = true;
            if (++_at == _end || !IsDigit(*_at)) return false;
            while (_at < _end && IsDigit(*_at)) ++_at;
        }
        if (_at < _end && (*_at == 'e' || *_at == 'E')) {
            fraction = true;
            if (++_at < _end && (*_at == '+' || *_at == '-')) ++_at;
            if (_at == _end || !IsDigit(*_at)) return false;
            while (_at < _end && IsDigit(*_at)) ++_at;
        }
        if (!fraction) return Integer(digits, integerEnd, negative, out);
        return Float(start, _at, out);
    }

    static bool Integer(const char* from, const char* to, bool negative, Json& out) {
        if (to - from > kMaxIntegerDigits) return false;
        int64_t value = 0;
        for (const char* c = from; c < to; ++c) value = value * 10 + (*c - '0');
        if (negative)
            out = Json(static_cast<Json::number_integer_t>(-value));
        else
            out = Json(static_cast<Json::number_unsigned_t>(value));
        return true;
    }

    /// Clinger's exact case, most numbers of a content file: at most 2^53 as a whole number of digits and
    /// a power of ten of at most 22, both exact in a double, so one multiplication or division rounds the
    /// value correctly, to the double strtod gives. False for the rest (from_chars or strtod reads them).
    /// The token is a JSON number already.
    static bool ExactDecimal(const char* c, const char* to, double& out) {
        const bool negative = *c == '-';
        if (negative) ++c;
        uint64_t digits = 0;
        int significant = 0, exponent = 0;
        const auto take = [&](char d) {
            if (digits == 0 && d == '0') return true;  // leading zeros are not significant
            if (++significant > kMaxIntegerDigits + 1) return false;
            digits = digits * 10 + static_cast<uint64_t>(d - '0');
            return true;
        };
        for (; c < to && IsDigit(*c); ++c)
            if (!take(*c)) return false;
        if (c < to && *c == '.')
            for (++c; c < to && IsDigit(*c); ++c, --exponent)
                if (!take(*c)) return false;
        if (c < to && (*c == 'e' || *c == 'E')) {
            const bool minus = *++c == '-';
            if (*c == '+' || *c == '-') ++c;
            int written = 0;
            for (; c < to && IsDigit(*c); ++c)
                if ((written = written * 10 + (*c - '0')) > kMaxExactPower) return false;
            exponent += minus ? -written : written;
        }
        if (digits > kMaxExactDigits || exponent < -kMaxExactPower || exponent > kMaxExactPower) return false;
        const double whole = static_cast<double>(digits);
        const double value = exponent < 0 ? whole / kPowersOfTen[-exponent] : whole * kPowersOfTen[exponent];
        out = negative ? -value : value;
        return true;
    }

    static bool Float(const char* from, const char* to, Json& out) {
        double value = 0.0;
        if (ExactDecimal(from, to, value)) {
            out = Json(value);
            return true;
        }
#if defined(__cpp_lib_to_chars)
        const auto [end, error] = std::from_chars(from, to, value);
        if (error != std::errc() || end != to) return false;  // out of range: nlohmann's call
#else
        // strtod needs the token on its own; it reads the C locale's decimal point, as the files write it.
        const size_t size = static_cast<size_t>(to - from);
        if (size > kMaxNumberChars) return false;
        char token[kMaxNumberChars + 1];
        std::memcpy(token, from, size);
        token[size] = '\0';
        char* end = nullptr;
        errno = 0;
        value = std::strtod(token, &end);
        if (end != token + size || errno != 0) return false;
#endif
        if (!std::isfinite(value)) return false;  // nlohmann's parser reports it
        out = Json(value);
        return true;
    }

    bool Object(Json& out) {
        if (!Enter()) return false;
        out = Json::value_t::object;
        Json::object_t& members = *out.get_ptr<Json::object_t*>();
        SkipSpace();
        if (_at < _end && *_at == '}') return Leave();
        std::string key;
        while (true) {
            if (_at == _end || *_at != '"' || !Text(key)) return false;
            SkipSpace();
            if (_at == _end || *_at != ':') return false;
            ++_at;
            SkipSpace();
            if (!Value(Slot(members, std::move(key)))) return false;
            SkipSpace();
            if (_at == _end) return false;
            if (*_at == '}') return Leave();
            if (*_at != ',') return false;
            ++_at;
            SkipSpace();
        }
    }

    /// The member `key` of `members`, null; a key seen before starts over (the last one counts).
    static Json& Slot(Json::object_t& members, std::string&& key) {
        // Written files keep their keys in order, so the new one usually goes at the end.
        if (members.empty() || members.rbegin()->first < key)
            return members.emplace_hint(members.end(), std::move(key), nullptr)->second;
        Json& slot = members[std::move(key)];
        slot = nullptr;
        return slot;
    }

    /// The items are read into a list kept for their depth and moved over at the end, so an array gets
    /// its exact size in one allocation (a point's three numbers would otherwise take three).
    bool Array(Json& out) {
        if (!Enter()) return false;
        const size_t depth = _depth++;
        if (depth == _scratch.size()) _scratch.emplace_back();
        _scratch[depth].clear();
        SkipSpace();
        bool ended = _at < _end && *_at == ']';
        while (!ended) {
            Json item;
            if (!Value(item)) return false;
            _scratch[depth].push_back(std::move(item));  // looked up again: a nested array may add a depth
            SkipSpace();
            if (_at == _end || (*_at != ']' && *_at != ',')) return false;
            ended = *_at == ']';
            if (!ended) ++_at, SkipSpace();
        }
        --_depth;
        Leave();
        std::vector<Json>& items = _scratch[depth];
        out = Json::array_t(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        items.clear();
        return true;
    }

    /// Steps into a container at `_at`; looks at the stop flag now and then. False past the deepest
    /// nesting content may have, so that no text makes the reader recurse deeper.
    bool Enter() {
        if (++_containers > ContentLimits::kMaxJsonDepth) return false;
        ++_at;
        if (_stop && --_untilStopCheck == 0) {
            _untilStopCheck = kStopCheckEvery;
            if (_stop->load(std::memory_order_relaxed)) throw JsonText::Stopped();
        }
        return true;
    }

    /// Steps out of a container at `_at`.
    bool Leave() {
        --_containers;
        ++_at;
        return true;
    }

    const char* _at;
    const char* const _end;
    const std::atomic<bool>* const _stop;
    int _untilStopCheck = 1;
    int _containers = 0;  ///< containers open at `_at`
    /// Arrays being read, one list per depth, kept for the next array at that depth.
    std::vector<std::vector<Json>> _scratch;
    size_t _depth = 0;
};

}  // namespace

bool JsonReader::Read(std::string_view text, Json& out, const std::atomic<bool>* stop) {
    return Reader(text, stop).Document(out);
}

}  // namespace sleigh

#pragma once
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace sleigh {

/// A number given on a command line, read strictly: the whole text in decimal (no sign on an unsigned
/// type, no '+', no spaces, nothing after it) and inside [least, most], or nothing. Every program's
/// numeric options go through it, so "7x", "-1" for a seed or "0.5abc" are refused, never half-read.
class NumberArgument {
public:
    template <class T>
    static std::optional<T> Whole(std::string_view text, T least, T most) {
        static_assert(std::is_integral_v<T>);
        T value{};
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end || value < least || value > most)
            return std::nullopt;
        return value;
    }

    /// A finite decimal number ("0.5", "2", "1e-3"; not "inf", "nan" or hexadecimal).
    static std::optional<double> Decimal(std::string_view text, double least, double most) {
        double value = 0.0;
#if defined(__cpp_lib_to_chars)
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
        const bool whole = error == std::errc() && stop == end;
#else
        // The browser build's C++ library reads no floating point with from_chars: strtod, held to the
        // same text (no space, sign '+' or hexadecimal, which strtod would take).
        const std::string copy(text);
        char* stop = nullptr;
        const bool plain = copy.find_first_of(" \t\n\v\f\r+xX") == std::string::npos;
        if (plain) value = std::strtod(copy.c_str(), &stop);
        const bool whole = plain && stop == copy.c_str() + copy.size();
#endif
        if (text.empty() || !whole || !std::isfinite(value) || value < least || value > most)
            return std::nullopt;
        return value;
    }
};

}  // namespace sleigh

#pragma once
#include <charconv>
#include <cmath>
#include <optional>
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
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
        if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) || value < least ||
            value > most)
            return std::nullopt;
        return value;
    }
};

}  // namespace sleigh

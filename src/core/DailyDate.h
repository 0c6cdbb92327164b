#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace sleigh {

/// A calendar day (Gregorian) as the daily course names it: "YYYY-MM-DD", years kFirstYear to kLastYear.
struct DailyDate {
    static constexpr int kFirstYear = 2000;
    static constexpr int kLastYear = 9999;

    int year = kFirstYear;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..31, as the month has

    /// Exactly "YYYY-MM-DD" naming a day that exists; nothing otherwise (no spaces, signs or other forms).
    static std::optional<DailyDate> Parse(std::string_view text);
    /// The device's local date at `now` (seconds since 1970).
    static DailyDate Local(std::time_t now);

    std::string Text() const;
    /// 0 Monday, 1 Tuesday ... 6 Sunday.
    int Weekday() const;
    /// The course's seed: the FNV-1a hash of Text(), the same on every machine.
    uint64_t Seed() const;
};

}  // namespace sleigh

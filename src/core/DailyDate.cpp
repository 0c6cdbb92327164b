/*
 * Turns "YYYY-MM-DD" text or a clock time into a calendar day, and derives the weekday and the
 * course seed from it. Parsing accepts only days that exist, while the local clock is clamped into
 * the supported years.
 */
#include "core/DailyDate.h"

#include <cstdio>

#include "platform/core/Hash.h"

namespace sleigh {
namespace {

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; Parse checks that first.
int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

/// The digits of text[from, from + count) as a number; -1 if any is not a digit.
int Digits(std::string_view text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        // The -1 falls below each lower bound in Parse, so a bad character rejects the date.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

/// Days from 1970-01-01 (Howard Hinnant's days_from_civil).
long DaysFromEpoch(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years hold 146097 days. For 1970-01-01 the era is 4 and dayOfEra 135080: 584388 + 135080
    // - 719468 = 0.
    return static_cast<long>(era) * 146097 + dayOfEra - 719468;
}

}  // namespace

std::optional<DailyDate> DailyDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    DailyDate date;
    date.year = Digits(text, 0, 4);
    date.month = Digits(text, 5, 2);
    date.day = Digits(text, 8, 2);
    if (date.year < kFirstYear || date.year > kLastYear || date.month < 1 || date.month > 12)
        return std::nullopt;
    if (date.day < 1 || date.day > DaysIn(date.year, date.month)) return std::nullopt;
    return date;
}

DailyDate DailyDate::Local(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    DailyDate date;
    date.year = local.tm_year + 1900;
    date.month = local.tm_mon + 1;
    date.day = local.tm_mday;
    // A clock set far off still names a day the course can be made for.
    if (date.year < kFirstYear) date = DailyDate{};
    if (date.year > kLastYear) date = DailyDate{kLastYear, 12, 31};
    return date;
}

std::string DailyDate::Text() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

int DailyDate::Weekday() const {
    // 1970-01-01 was a Thursday (3 counted from Monday).
    const long days = DaysFromEpoch(year, month, day);
    // Adding 7 keeps the remainder of a negative day count from going below zero. 2000-01-01 is
    // day 10957, remainder 2, giving 12 % 7 = 5, a Saturday.
    return static_cast<int>(((days % 7) + 7 + 3) % 7);
}

uint64_t DailyDate::Seed() const { return Fnv1a().Add(Text()).Value(); }

}  // namespace sleigh

#include "core/DailyDate.h"

#include <gtest/gtest.h>

#include "platform/core/Hash.h"

namespace sleigh {
namespace {

TEST(DailyDateTest, ReadsOnlyDaysThatExistAndKnowsTheirWeekday) {
    struct Case {
        const char* text;
        int weekday;  ///< -1: not a date
    };
    const Case cases[] = {
        {"2027-01-04", 0},  {"2027-01-10", 6},  {"2000-01-01", 5},  {"2024-02-29", 3},   {"2000-02-29", 1},
        {"9999-12-31", 4},  {"2100-02-29", -1}, {"2027-02-29", -1}, {"2027-04-31", -1},  {"2027-00-10", -1},
        {"2027-01-00", -1}, {"1999-12-31", -1}, {"2027-1-4", -1},   {"2027-01-04T", -1}, {"20270104", -1},
        {"2027-01-0x", -1}, {"", -1},
    };
    for (const Case& c : cases) {
        const auto date = DailyDate::Parse(c.text);
        ASSERT_EQ(date.has_value(), c.weekday >= 0) << c.text;
        if (!date) continue;
        EXPECT_EQ(date->Text(), c.text);
        EXPECT_EQ(date->Weekday(), c.weekday) << c.text;
    }
    // The seed is the stored hash of the text, so every machine draws the same course.
    EXPECT_EQ(DailyDate::Parse("2027-01-04")->Seed(), Fnv1a().Add(std::string_view("2027-01-04")).Value());
    EXPECT_EQ(Fnv1a::Text(DailyDate::Parse("2027-01-04")->Seed()), "e5c0aaa908bcf067");
}

// The course opens after the first three levels: Monday is as hard as the third, Sunday as the hardest.

}  // namespace
}  // namespace sleigh

#include "sim/GateChoice.h"

#include <gtest/gtest.h>

namespace sleigh {
namespace {

TEST(GateChoiceTest, TheHerdAfterAGateAndWhichOfARowPaysMore) {
    const struct {
        const char* label;
        int herd, after;
    } gates[] = {{"+5", 3, 8}, {"x2", 7, 14}, {"-4", 3, 0}, {"-2", 9, 7},
                 {"/2", 9, 4}, {"x", 5, 5},   {"?3", 5, 5}};
    for (const auto& g : gates) EXPECT_EQ(GateChoice::HerdAfter(g.label, g.herd), g.after) << g.label;

    // "+8" below and "x2" above: adding pays more below a herd of 8, doubling above it, a tie keeps the
    // lower gate (no flight needed).
    EXPECT_FALSE(GateChoice::UpperIsBetter("+8", "x2", 5));
    EXPECT_FALSE(GateChoice::UpperIsBetter("+8", "x2", 8));
    EXPECT_TRUE(GateChoice::UpperIsBetter("+8", "x2", 9));
    EXPECT_TRUE(GateChoice::UpperIsBetter("x2", "+8", 5));
    EXPECT_FALSE(GateChoice::UpperIsBetter("x2", "+8", 12));
}

}  // namespace
}  // namespace sleigh

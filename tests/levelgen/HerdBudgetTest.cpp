#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levelgen/HerdBudget.h"
#include "platform/math/RandomService.h"

namespace sleigh {
namespace {

using Place = HerdBudget::Place;

int Number(const std::string& label) { return std::stoi(label.substr(1)); }

/// The herd after passing a gate, as the game counts it; a gate drawn from the herd at its largest.
int Pass(const std::string& label, int herd) {
    if (label.empty()) return std::max(2 * herd, herd + 10);
    switch (label[0]) {
        case '+':
            return herd + Number(label);
        case 'x':
            return herd * Number(label);
        case '-':
            return std::max(1, herd - Number(label));
        default:
            return std::max(1, herd / Number(label));
    }
}

/// The largest herd of any run: every gate that can be missed passed or missed, every bonus gate taken.
int LargestOfAnyRun(const std::vector<HerdBudget::Gate>& gates, const std::vector<std::string>& labels,
                    const std::vector<HerdBudget::Bonus>& bonuses) {
    int largest = 0;
    for (unsigned passed = 0; passed < (1u << gates.size()); ++passed) {
        int herd = HerdBudget::kStartHerd;
        size_t bonus = 0;
        for (size_t i = 0; i < gates.size(); ++i) {
            for (; bonus < bonuses.size() && bonuses[bonus].z <= gates[i].z; ++bonus)
                herd += bonuses[bonus].most;
            const bool missable = gates[i].place == Place::AIR || gates[i].avoidable;
            if (!missable || (passed >> i & 1u)) herd = Pass(labels[i], herd);
            largest = std::max(largest, herd);
        }
        for (; bonus < bonuses.size(); ++bonus) herd += bonuses[bonus].most;
        largest = std::max(largest, herd);
    }
    return largest;
}

// Over many courses no run, however it flies, grows a herd beyond what the budget reports (which the
// generator keeps within the largest), while the gates still add, double, take and halve.
TEST(HerdBudgetTest, NoRunOutgrowsTheBudgetAndTheGatesStillGiveAndTake) {
    constexpr int kLargest = 36;
    int within = 0, courses = 0;
    bool added = false, doubled = false, taken = false, halved = false, drawn = false;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        RandomService random(seed);
        std::vector<HerdBudget::Gate> gates;
        std::vector<HerdBudget::Bonus> bonuses;
        for (int i = 0; i < 9; ++i) {
            const float z = 100.0f * static_cast<float>(i + 1);
            const Place place = static_cast<Place>(random.Range(0, 3));
            gates.push_back({z, place, place == Place::WEAK || random.Value01() < 0.3f});
            if (random.Value01() < 0.2f) bonuses.push_back({z - 50.0f, 2 * (i + 1)});
        }
        HerdBudget budget(kLargest, static_cast<float>(seed % 5) / 4.0f);
        const std::vector<std::string> labels = budget.Label(gates, bonuses, random);
        ASSERT_EQ(labels.size(), gates.size());
        EXPECT_LE(LargestOfAnyRun(gates, labels, bonuses), budget.Highest());
        EXPECT_LE(budget.Careful(), budget.Most());
        ++courses;
        if (budget.Highest() <= kLargest) ++within;
        for (size_t i = 0; i < labels.size(); ++i) {
            const std::string& l = labels[i];
            if (gates[i].place == Place::AIR) {
                EXPECT_TRUE(l[0] == '+' || l[0] == 'x') << l;
            }
            if (gates[i].place == Place::WEAK) {
                EXPECT_TRUE(l[0] == '-' || l[0] == '/') << l;
            }
            drawn = drawn || l.empty();
            if (l.empty()) continue;
            added = added || l[0] == '+';
            doubled = doubled || l == "x2";
            taken = taken || l[0] == '-';
            halved = halved || l == "/2";
        }
    }
    EXPECT_GE(within, courses * 3 / 4);
    EXPECT_TRUE(added && doubled && taken && halved && drawn);
}

}  // namespace
}  // namespace sleigh

namespace sleigh {
namespace {

// A choice row's two gates: "x2" and an add on either height, so adding pays more while the herd is
// smaller than the add and doubling once it is larger; a run takes one of them (or neither), and none
// outgrows the budget. Where doubling does not fit, two different adds.
TEST(HerdBudgetTest, AChoiceRowOffersDoublingAgainstAnAddAndNoRunOutgrowsTheBudget) {
    bool upperDoubles = false, lowerDoubles = false;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        RandomService random(seed);
        const std::vector<HerdBudget::Gate> gates = {{100.0f, Place::VALLEY, false},
                                                     {300.0f, Place::CHOICE, true},
                                                     {300.0f, Place::CHOICE, true},
                                                     {500.0f, Place::VALLEY, false},
                                                     {700.0f, Place::AIR, false}};
        HerdBudget budget(36, 0.5f);
        const std::vector<std::string> labels = budget.Label(gates, {}, random);
        ASSERT_EQ(labels.size(), gates.size());
        const std::string& lower = labels[1];
        const std::string& upper = labels[2];
        ASSERT_TRUE(lower == "x2" || upper == "x2") << lower << " " << upper;
        const std::string& add = lower == "x2" ? upper : lower;
        ASSERT_EQ(add[0], '+');
        const int n = Number(add);
        EXPECT_GT(Pass(add, n - 1), Pass("x2", n - 1)) << "adding pays more below the add";
        EXPECT_LT(Pass(add, n + 1), Pass("x2", n + 1)) << "doubling pays more above it";
        upperDoubles = upperDoubles || upper == "x2";
        lowerDoubles = lowerDoubles || lower == "x2";
        // Every run: the row's lower gate, its upper one or neither; the air gate passed or missed.
        for (int row = 0; row < 3; ++row)
            for (int air = 0; air < 2; ++air) {
                int herd = Pass(labels[0], HerdBudget::kStartHerd);
                if (row > 0) herd = Pass(labels[row], herd);
                herd = Pass(labels[3], herd);
                if (air) herd = Pass(labels[4], herd);
                EXPECT_LE(herd, budget.Highest());
            }
        EXPECT_LE(budget.Highest(), 36);
    }
    EXPECT_TRUE(upperDoubles && lowerDoubles) << "doubling on either height";
}

}  // namespace
}  // namespace sleigh

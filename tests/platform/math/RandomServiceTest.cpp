/*
 * Checks the random generator both exactly and statistically. Fixed seeds make every run draw the
 * same numbers, so the tolerances on counts and means cannot fail by chance from one run to the
 * next. Integer and float ranges include their minimum and exclude their maximum, and an empty
 * range gives back the minimum.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <map>

#include "platform/math/RandomService.h"

namespace sleigh {
namespace {

TEST(RandomServiceTest, MatchesThePcg32ReferenceSequence) {
    // The published output of pcg32 seeded with state 42, sequence 54.
    RandomService random;
    random.Seed(42u, 54u);
    const std::array<uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                              0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t value : expected) EXPECT_EQ(random.NextUInt(), value);
}

TEST(RandomServiceTest, SameSeedRepeatsAndOtherSeedsDiffer) {
    RandomService a(7);
    RandomService b(7);
    RandomService c(8);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const uint32_t value = a.NextUInt();
        EXPECT_EQ(value, b.NextUInt());
        differences += value != c.NextUInt() ? 1 : 0;
    }
    EXPECT_GT(differences, 95);
    // Generator a is 100 draws in by now; seeding again must discard that progress and match a
    // newly built one.
    a.Seed(7);
    RandomService fresh(7);
    EXPECT_EQ(a.Range(0, 1000000), fresh.Range(0, 1000000));
}

TEST(RandomServiceTest, IntRangeHitsEveryValueAndNothingOutside) {
    RandomService random(2024);
    std::map<int, int> counts;
    constexpr int kDraws = 5000;
    // The maximum 3 is excluded, leaving the five values -2 to 2 with about 1000 draws each.
    for (int i = 0; i < kDraws; ++i) ++counts[random.Range(-2, 3)];
    ASSERT_EQ(counts.size(), 5u);
    for (const auto& [value, count] : counts) {
        EXPECT_GE(value, -2);
        EXPECT_LE(value, 2);
        EXPECT_NEAR(count, kDraws / 5, 150) << "value " << value;
    }
}

TEST(RandomServiceTest, EmptyIntRangeReturnsMin) {
    RandomService random(1);
    // In the last pair max - min does not fit in an int, so the emptiness test cannot rely on a
    // signed subtraction.
    const std::array<std::array<int, 2>, 4> cases = {{{5, 5}, {5, 4}, {0, -10}, {INT_MAX, INT_MIN}}};
    for (const auto& [min, max] : cases) EXPECT_EQ(random.Range(min, max), min);
}

TEST(RandomServiceTest, WidestIntRangeStaysInBounds) {
    RandomService random(3);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The span is 2^32 - 1, which fits in 32 unsigned bits but not in an int.
        const int v = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        sawNegative = sawNegative || v < 0;
        sawPositive = sawPositive || v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomServiceTest, IntRangeHasNoModuloBias) {
    // A span of 3 * 2^30: a plain modulo of 32 bits would put half the draws in its first third.
    RandomService random(99);
    const int min = INT_MIN;
    const int firstThirdEnd = INT_MIN + (1 << 30);
    constexpr int kDraws = 6000;
    int inFirstThird = 0;
    // The 2^32 raw values are four blocks of 2^30; a modulo folds the fourth onto the first,
    // giving it 2/4 of the draws instead of 1/3.
    for (int i = 0; i < kDraws; ++i) inFirstThird += random.Range(min, 1 << 30) < firstThirdEnd ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(inFirstThird) / kDraws, 1.0 / 3.0, 0.03);
}

TEST(RandomServiceTest, FloatDrawsStayInTheirHalfOpenRange) {
    RandomService random(5);
    double sum = 0.0;
    constexpr int kDraws = 10000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = random.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
        const float r = random.Range(-3.0f, 2.0f);
        ASSERT_GE(r, -3.0f);
        // A draw just below 1, scaled by 5 and shifted by -3, can round up to 2.0f, so the open
        // upper end needs checking on its own.
        ASSERT_LT(r, 2.0f);
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomServiceTest, InsideUnitSphereIsUniformInTheBall) {
    RandomService random(11);
    constexpr int kDraws = 20000;
    Vec3 sum;
    int insideHalfRadius = 0;
    for (int i = 0; i < kDraws; ++i) {
        const Vec3 p = random.InsideUnitSphere();
        ASSERT_LT(p.SqrLength(), 1.0f);
        sum += p;
        // Volume grows with the cube of the radius, 0.5³ = 0.125; picking the radius uniformly
        // would put half the points here.
        insideHalfRadius += p.Length() < 0.5f ? 1 : 0;
    }
    const Vec3 mean = sum / kDraws;
    EXPECT_LT(mean.Length(), 0.02f);
    // Uniform in volume: an eighth of the points lie within half the radius.
    EXPECT_NEAR(static_cast<double>(insideHalfRadius) / kDraws, 0.125, 0.01);
}

}  // namespace
}  // namespace sleigh

#pragma once
#include <string>

namespace sleigh {

/// A choice row: two gates at one z, one on the ground that a ball diving off the crest before it rolls
/// through, one above it on the flight off that crest. Which pays more depends on the herd: "+8" beats
/// "x2" while the herd is smaller than 8.
class GateChoice {
public:
    /// Metres of z within which two gates stand in one row.
    static constexpr float kSameRow = 1.0f;

    /// The herd after a gate showing `label` ("+3", "x2", "-2", "/2") for a herd of `herd`.
    static int HerdAfter(const std::string& label, int herd);
    /// Whether the upper gate leaves the larger herd; on a tie the lower one (no flight needed).
    static bool UpperIsBetter(const std::string& lower, const std::string& upper, int herd) {
        return HerdAfter(upper, herd) > HerdAfter(lower, herd);
    }
};

}  // namespace sleigh

/*
 * Works out a herd's new size from a gate's label, which is one operator character followed by a
 * whole number.
 */
#include "sim/GateChoice.h"

#include <algorithm>
#include <charconv>

namespace sleigh {

int GateChoice::HerdAfter(const std::string& label, int herd) {
    int n = 0;
    if (label.size() < 2) return herd;
    const char* begin = label.data() + 1;
    if (std::from_chars(begin, label.data() + label.size(), n).ec != std::errc{}) return herd;
    switch (label[0]) {
        case '+':
            return herd + n;
        case 'x':
            return herd * n;
        case '-':
            return std::max(0, herd - n);
        case '/':
            // Whole-number division drops the remainder, so "/2" turns 7 into 3; a divisor of zero
            // or less leaves the herd unchanged.
            return n > 0 ? herd / n : herd;
        default:
            return herd;
    }
}

}  // namespace sleigh

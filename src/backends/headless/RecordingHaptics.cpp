/*
 * Counts plays of one kind by scanning the whole recorded list.
 */
#include "backends/headless/RecordingHaptics.h"

#include <algorithm>

namespace sleigh {

int RecordingHaptics::Count(HapticKind kind) const {
    return static_cast<int>(std::count(_kinds.begin(), _kinds.end(), kind));
}

}  // namespace sleigh

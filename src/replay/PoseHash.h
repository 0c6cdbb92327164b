#pragma once
#include <cstdint>

namespace sleigh {

/// A hash of where the ball and the herd are: the world position and rotation of the current player's ball,
/// then of every roster entry (the sleigh, then each deer, oldest first), bit for bit. Two runs in the same
/// state give the same hash; a run without a ball or herd hashes what is there.
uint64_t PoseHash();

}  // namespace sleigh

#pragma once

namespace sleigh {

/// The best result of a level: the herd at the finish, the finish step reached (1 = the first) and the
/// coins the level paid. A run beats another by its herd, then by its step; coins only go with it.
struct LevelBest {
    int herd = 0;
    int step = 0;
    int coins = 0;

    bool Beats(const LevelBest& other) const {
        return herd != other.herd ? herd > other.herd : step > other.step;
    }
    /// A result was ever stored (a won level has a herd of at least one).
    bool Exists() const { return herd > 0; }
};

}  // namespace sleigh

#pragma once
#include <array>
#include <string>
#include <vector>

#include "progress/Goal.h"

namespace sleigh {

class Preferences;

/// The goals' stored state, in the preferences: three goals active at a time, the progress of each and
/// the goals met. A goal met pays its reward and hands its slot to the next goal of the list that is
/// neither met nor active, in one write of the store, so a kill at any moment leaves the goal unpaid and
/// open or paid and met, never paid twice and never lost. Keys, by the goal's name: "GoalSlot<name>"
/// (1 to 3 while active), "GoalProgress<name>", "GoalMet<name>" (1 once paid). A store without them (a
/// game from before goals) starts with the first three.
class GoalBook {
public:
    static constexpr int kActive = 3;
    using Slots = std::array<int, kActive>;  ///< the goal of each slot (an index in the list), -1: none

    GoalBook() = default;
    explicit GoalBook(const std::vector<Goal>& goals);

    /// The active goals: the stored slots first, then each empty slot takes the next open goal.
    Slots Active(const Preferences& prefs) const;
    int Progress(const Preferences& prefs, int goal) const;
    bool Met(const Preferences& prefs, int goal) const;
    /// Records `value` for every active goal of `kind` (for GATES, those that count the gate `label`):
    /// the cumulative kinds add it, the one-run kinds keep the larger. Each goal met is paid and replaced
    /// (its replacement does not count this event); their indices are added to `met`.
    void Record(Preferences& prefs, Goal::Kind kind, int value, const std::string& label,
                std::vector<int>& met);
    /// Pays active goal `goal` and gives its slot to the next open goal: one write. The coins paid.
    int Pay(Preferences& prefs, int goal);

    const std::vector<Goal>& Goals() const { return _goals; }
    int Size() const { return static_cast<int>(_goals.size()); }

private:
    struct Keys {
        std::string slot, progress, met;
    };
    std::vector<Goal> _goals;
    std::vector<Keys> _keys;  ///< made once, so counting allocates nothing
};

}  // namespace sleigh

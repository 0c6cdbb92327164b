#pragma once
#include <string>
#include <vector>

namespace sleigh {

template <class S>
class RecordBuilder;

/// One goal of the list in content: what to do (`kind`, `target`), what it pays (`reward` coins) and
/// how the menu names it (`text`). `name` keeps its progress in the preferences, so a shipped goal keeps
/// its name for good.
struct Goal {
    /// What counts. The cumulative kinds add up over every run while the goal is active; the one-run kinds
    /// (HERD_AT_FINISH, NICE_IN_A_ROW) need the target within a single run.
    enum class Kind { GATES, HERD_AT_FINISH, NICE_IN_A_ROW, NICE_LANDINGS, COINS, LEVELS_WON };

    std::string name;  ///< the key of its stored progress: letters, digits and '_'
    std::string text;  ///< what the menu shows, "PASS 3 X2 GATES"
    Kind kind = Kind::GATES;
    /// GATES only: the gates that count, by the start of their label ("x", "x2", "+"); empty: any gate.
    std::string gate;
    int target = 1;  ///< 1 or more
    int reward = 0;  ///< coins, 0 or more

    /// A one-run kind: progress is the best single run, not a sum.
    bool OneRun() const { return kind == Kind::HERD_AT_FINISH || kind == Kind::NICE_IN_A_ROW; }
    /// A gate with `label` counts for this goal.
    bool Counts(const std::string& label) const;
    /// The first problem of this goal: false with the field and the problem, true when there is none.
    bool Check(std::string& field, std::string& problem) const;

    static void DescribeRecord(RecordBuilder<Goal>& r);
};

/// The goals in the order they become active.
struct GoalList : std::vector<Goal> {};

}  // namespace sleigh

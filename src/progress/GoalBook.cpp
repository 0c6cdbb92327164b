/*
 * Works out the active goals from the preferences on each call and keeps no copy of that state.
 * Record raises the progress of the goals an event counts for and calls Pay for each one that
 * reaches its target. Pay moves the coins, the met mark and the slots together and ends in one
 * flush. Active leaves out met goals, and Pay refuses a goal that is not active, which is what
 * keeps a reward from being paid twice.
 */
#include "progress/GoalBook.h"

#include <algorithm>
#include <limits>

#include "platform/core/Preferences.h"

namespace sleigh {

namespace {

constexpr const char* kCoinsKey = "COINS";

// Adds in a wider type and clamps, so 2147483647 + 1 stays 2147483647 instead of overflowing.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// _keys runs parallel to _goals: one index serves both.
GoalBook::GoalBook(const std::vector<Goal>& goals) : _goals(goals) {
    _keys.reserve(goals.size());
    for (const Goal& goal : goals)
        _keys.push_back({"GoalSlot" + goal.name, "GoalProgress" + goal.name, "GoalMet" + goal.name});
}

bool GoalBook::Met(const Preferences& prefs, int goal) const {
    return prefs.GetInt(_keys[static_cast<size_t>(goal)].met, 0) == 1;
}

int GoalBook::Progress(const Preferences& prefs, int goal) const {
    return std::max(0, prefs.GetInt(_keys[static_cast<size_t>(goal)].progress, 0));
}

GoalBook::Slots GoalBook::Active(const Preferences& prefs) const {
    Slots slots;
    slots.fill(-1);
    // A slot stored twice (the list changed between versions) goes to the goal listed first.
    for (int i = 0; i < Size(); ++i) {
        const int slot = prefs.GetInt(_keys[static_cast<size_t>(i)].slot, 0);
        if (slot >= 1 && slot <= kActive && slots[static_cast<size_t>(slot - 1)] < 0 && !Met(prefs, i))
            slots[static_cast<size_t>(slot - 1)] = i;
    }
    // `next` only moves forward: a goal passed over is met or already in a slot, and stays so
    // during this call. A slot keeps -1 when the list runs out.
    int next = 0;
    for (int& slot : slots) {
        if (slot >= 0) continue;
        while (next < Size() &&
               (Met(prefs, next) || std::find(slots.begin(), slots.end(), next) != slots.end()))
            ++next;
        if (next < Size()) slot = next++;
    }
    return slots;
}

void GoalBook::Record(Preferences& prefs, Goal::Kind kind, int value, const std::string& label,
                      std::vector<int>& met) {
    // The active goals are taken once, before any payout, so a replacement brought in by Pay is
    // not in this loop.
    const Slots active = Active(prefs);
    for (const int i : active) {
        if (i < 0) continue;
        const Goal& goal = _goals[static_cast<size_t>(i)];
        if (goal.kind != kind || (kind == Goal::Kind::GATES && !goal.Counts(label))) continue;
        const int before = Progress(prefs, i);
        // Neither branch can lower the progress: a weaker run keeps the old best, and a negative
        // value adds 0.
        const int now = goal.OneRun() ? std::max(before, value) : SaturatingAdd(before, std::max(0, value));
        if (now == before) continue;
        prefs.SetInt(_keys[static_cast<size_t>(i)].progress, now);
        if (now < goal.target) continue;
        Pay(prefs, i);
        met.push_back(i);
    }
}

// The coins paid, or 0 when the goal is not active. For example, with five goals and no stored
// slots, paying goal 0 turns the slots 0, 1, 2 into 3, 1, 2; without storing them first they would
// become 1, 2, 3.
int GoalBook::Pay(Preferences& prefs, int goal) {
    const Slots before = Active(prefs);
    if (goal < 0 || goal >= Size() || std::find(before.begin(), before.end(), goal) == before.end()) return 0;
    const Goal& paid = _goals[static_cast<size_t>(goal)];
    // Everything below changes in memory and goes to the disk in the one write that ends this call. The
    // slots are stored as they are first, so the goals left keep their rows.
    for (int slot = 0; slot < kActive; ++slot)
        if (const int i = before[static_cast<size_t>(slot)]; i >= 0)
            prefs.SetInt(_keys[static_cast<size_t>(i)].slot, slot + 1);
    prefs.SetInt(kCoinsKey, SaturatingAdd(prefs.GetInt(kCoinsKey, 0), paid.reward));
    // Must come before the second call of Active, which would otherwise find this goal still open
    // and could put it straight back in the slot.
    prefs.SetInt(_keys[static_cast<size_t>(goal)].met, 1);
    prefs.DeleteKey(_keys[static_cast<size_t>(goal)].slot);
    const Slots after = Active(prefs);
    for (int slot = 0; slot < kActive; ++slot)
        if (const int i = after[static_cast<size_t>(slot)]; i >= 0)
            prefs.SetInt(_keys[static_cast<size_t>(i)].slot, slot + 1);
    prefs.Flush();
    return paid.reward;
}

}  // namespace sleigh

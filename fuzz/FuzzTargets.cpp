/*
 * Keeps the table of targets, finds one by name and ends the process on a fault.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"

namespace sleigh {

const std::vector<FuzzTarget>& FuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"content", &FuzzContent},
        {"preferences", &FuzzPreferences},
        {"command_line", &FuzzCommandLine},
        {"gate_label", &FuzzGateLabel},
        {"sound_recipes", &FuzzSoundRecipes},
        {"replay", &FuzzReplay},
    };
    return targets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name) {
    // The table is static and const, so the pointer returned stays valid.
    for (const FuzzTarget& target : FuzzTargets())
        if (name == target.name) return &target;
    return nullptr;
}

void FuzzFault(const std::string& what) {
    std::fprintf(stderr, "fuzz fault: %s\n", what.c_str());
    // Unlike an exception, an abort cannot be caught by a target's handlers.
    std::abort();
}

}  // namespace sleigh
